# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix-thread variant)
# and run the resulting programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVIX_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVIX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVIX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVIX_MINGW}-windres)
set(CMAKE_AR ${TAVIX_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${TAVIX_MINGW}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TAVIX_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows program of the build tree runs through a wrapper that gives
# the tree its own Wine prefix (written by cmake/wine.cmake).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
