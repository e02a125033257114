# Installs the build tree into a fresh prefix, moves the prefix, and builds
# and runs a host project against it, the way a host developer would.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DHOST_SOURCE=... -DHOST_LIST=...
#         -DIMPLIB_CHOICE_SOURCE=...
#         -DTOOLCHAIN=... -DGENERATOR=... -DMAKE_PROGRAM=... -DWINE_RUN=...
#         -DLLVM_NM=... -DWITH_TOOL=0|1 -DEXPECTED_VERSION=a.b.c.d -P install_and_host.cmake
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

# Runs a command; its output is shown only when it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    fail("${command}\n  exited with ${status}:\n${output}")
  endif()
endfunction()

# Z: is the root of the Unix file system in every Wine prefix.
function(windows_path out path)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(staged "${WORK_DIR}/staged")
# A space in the final prefix checks the quoting along with the relocation.
set(prefix "${WORK_DIR}/moved prefix")

# 1. Install.
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${staged}")

# 2. The layout: exactly these files, nothing of the tests or the benchmarks.
set(expected
  bin/TavixVersions.dll
  include/TavixVersions.h
  include/TavixVersions.hpp
  lib/TavixVersions.def
  lib/TavixVersions.lib
  lib/cmake/TavixVersions/TavixVersionsConfig.cmake
  lib/cmake/TavixVersions/TavixVersionsConfigVersion.cmake
  lib/libTavixVersions.dll.a)
if(WITH_TOOL)
  list(APPEND expected bin/tavixlist.exe)
endif()
list(SORT expected)
file(GLOB_RECURSE installed RELATIVE "${staged}" "${staged}/*")
list(SORT installed)
if(NOT installed STREQUAL expected)
  string(JOIN "\n  " installed_text ${installed})
  string(JOIN "\n  " expected_text ${expected})
  fail("installed files:\n  ${installed_text}\nexpected:\n  ${expected_text}")
endif()

# 3. The MSVC-style import library: an import for each of the five exports,
#    code thunks for the four functions only (the constant is data), all for
#    TavixVersions.dll.
execute_process(COMMAND "${LLVM_NM}" "${staged}/lib/TavixVersions.lib"
  RESULT_VARIABLE status OUTPUT_VARIABLE symbols ERROR_VARIABLE symbols)
if(NOT status EQUAL 0)
  fail("llvm-nm cannot read lib/TavixVersions.lib:\n${symbols}")
endif()
set(functions BlacklistEntryForKeyWithValue BlacklistEntry_Free BlacklistEntry_ValueForKey CheckCompatibilityOfApplication)
foreach(name IN LISTS functions)
  if(NOT symbols MATCHES "\n[0-9a-f]+ T __imp_${name}\n" OR NOT symbols MATCHES "\n[0-9a-f]+ T ${name}\n")
    fail("lib/TavixVersions.lib lacks the import or the thunk of ${name}:\n${symbols}")
  endif()
endforeach()
if(NOT symbols MATCHES "\n[0-9a-f]+ D __imp_FILE_VERSION_NUMBER\n" OR symbols MATCHES " FILE_VERSION_NUMBER\n")
  fail("lib/TavixVersions.lib must import FILE_VERSION_NUMBER as data only:\n${symbols}")
endif()
if(NOT symbols MATCHES "__IMPORT_DESCRIPTOR_TavixVersions\n")
  fail("lib/TavixVersions.lib does not import from TavixVersions.dll:\n${symbols}")
endif()

# 4. Move the installed tree: the package must not remember where it was made.
file(RENAME "${staged}" "${prefix}")
file(COPY_FILE "${HOST_LIST}" "${prefix}/bin/IncompatibleApps.list")

# 5. Configure and build the host. The toolchain keeps package searches inside
#    the MinGW root, so the package is named by its folder.
set(host_build "${WORK_DIR}/host")
run(${CMAKE_COMMAND} -S "${HOST_SOURCE}" -B "${host_build}" -G "${GENERATOR}"
  "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
  "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}"
  -DCMAKE_BUILD_TYPE=Release
  "-DTavixVersions_DIR=${prefix}/lib/cmake/TavixVersions"
  "-DTAVIX_EXPECTED_PREFIX=${prefix}"
  "-DTAVIX_EXPECTED_VERSION=${EXPECTED_VERSION}"
  "-DTAVIX_MSVC_IMPLIB=${prefix}/lib/TavixVersions.lib")
run(${CMAKE_COMMAND} --build "${host_build}")

file(READ "${host_build}/runtime_dlls.txt" runtime_dlls)
if(NOT runtime_dlls STREQUAL "${prefix}/bin/TavixVersions.dll")
  fail("$<TARGET_RUNTIME_DLLS> of the host gives '${runtime_dlls}'")
endif()

# 6. Hosts that link like MSVC are given the MSVC-style import library.
foreach(compiler MSVC clang-cl)
  run(${CMAKE_COMMAND} -S "${IMPLIB_CHOICE_SOURCE}" -B "${WORK_DIR}/implib-${compiler}" -G "${GENERATOR}"
    "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
    "-DTavixVersions_DIR=${prefix}/lib/cmake/TavixVersions"
    "-DTAVIX_EXPECTED_PREFIX=${prefix}"
    "-DTAVIX_COMPILER=${compiler}")
endforeach()

# 7. Run the hosts under Wine with the installed DLL and the list beside it.
#    The linked programs find the DLL through WINEPATH, so that the copy they
#    load is the installed one; the dynamic one is given its path.
windows_path(bin "${prefix}/bin")
foreach(program host_linked host_c host_c_msvc_lib)
  run(${CMAKE_COMMAND} -E env "WINEPATH=${bin}" "${WINE_RUN}" "${host_build}/${program}.exe")
endforeach()
run("${WINE_RUN}" "${host_build}/host_dynamic.exe" "${bin}\\TavixVersions.dll")

# 8. The installed list tool answers with the installed DLL and list beside it.
if(WITH_TOOL)
  execute_process(COMMAND "${WINE_RUN}" "${prefix}/bin/tavixlist.exe" check "C:\\Apps\\Viewer.exe" --version 1.6.0.0
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 1)
    fail("the installed tavixlist check of Viewer.exe 1.6.0.0 exited with ${status}, expected 1 (incompatible):\n${output}")
  endif()
endif()

message(STATUS "installed, moved, and used by C and C++ hosts: ${prefix}")
