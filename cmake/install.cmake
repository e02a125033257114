# What `cmake --install` lays out for host developers:
#
#   bin/TavixVersions.dll
#   include/TavixVersions.h, include/TavixVersions.hpp
#   lib/libTavixVersions.dll.a                 import library for GNU toolchains
#   lib/TavixVersions.lib, lib/TavixVersions.def   import library for MSVC toolchains, and its source
#   lib/cmake/TavixVersions/                   the CMake package: find_package(TavixVersions)
#
# The list tool installs itself to bin/ from its own folder.
include(CMakePackageConfigHelpers)

set(TAVIX_DEF_FILE ${PROJECT_SOURCE_DIR}/src/frame/TavixVersions.def)
set(TAVIX_MSVC_IMPLIB ${PROJECT_BINARY_DIR}/lib/TavixVersions.lib)
set(TAVIX_PACKAGE_DIR ${PROJECT_BINARY_DIR}/package)

# MSVC's link.exe reads neither .dll.a archives nor .def files; it gets an
# import library in its own short-import format, made from the same .def so
# that both import libraries name the same exports.
find_program(TAVIX_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
add_custom_command(OUTPUT ${TAVIX_MSVC_IMPLIB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/lib
  COMMAND ${TAVIX_LLVM_DLLTOOL} -m i386:x86-64 -d ${TAVIX_DEF_FILE} -l ${TAVIX_MSVC_IMPLIB}
  DEPENDS ${TAVIX_DEF_FILE}
  COMMENT "Import library for MSVC: lib/TavixVersions.lib"
  VERBATIM)
add_custom_target(TavixVersions_msvc_implib ALL DEPENDS ${TAVIX_MSVC_IMPLIB})

configure_file(${CMAKE_CURRENT_LIST_DIR}/TavixVersionsConfig.cmake.in
  ${TAVIX_PACKAGE_DIR}/TavixVersionsConfig.cmake @ONLY)
# The package carries the product version. The check of the pointer size that
# the generated file makes keeps 32-bit hosts from finding a 64-bit library.
write_basic_package_version_file(${TAVIX_PACKAGE_DIR}/TavixVersionsConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)

install(TARGETS TavixVersions
  RUNTIME DESTINATION bin
  ARCHIVE DESTINATION lib)
install(FILES
  ${PROJECT_SOURCE_DIR}/include/TavixVersions.h
  ${PROJECT_SOURCE_DIR}/include/TavixVersions.hpp
  DESTINATION include)
install(FILES ${TAVIX_MSVC_IMPLIB} ${TAVIX_DEF_FILE} DESTINATION lib)
install(FILES
  ${TAVIX_PACKAGE_DIR}/TavixVersionsConfig.cmake
  ${TAVIX_PACKAGE_DIR}/TavixVersionsConfigVersion.cmake
  DESTINATION lib/cmake/TavixVersions)
