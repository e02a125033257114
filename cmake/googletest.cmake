# GoogleTest built from Debian's source with this tree's compiler and flags,
# so that cross-built and sanitized tests link against a matching build.
set(TAVIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${TAVIX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
if(WIN32)
  # Test programs carry the runtime with them: they run from any folder under Wine.
  target_link_options(gtest PUBLIC -static)
endif()
