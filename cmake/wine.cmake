# Wine for the programs of a cross-built tree: a prefix of the tree's own, a
# wrapper that runs a program in it, and a script that starts and stops one
# persistent wineserver for it.
find_program(TAVIX_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(TAVIX_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
set(TAVIX_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# wine-run names the DLLs that a program imports and that Wine will not find:
# it reads the imports with the cross objdump and knows Wine's own DLLs by
# their folder. Without either it only runs the program.
find_program(TAVIX_PE_OBJDUMP NAMES ${TAVIX_MINGW}-objdump x86_64-w64-mingw32-objdump)
find_path(TAVIX_WINE_DLL_DIR kernel32.dll
  PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib64/wine/x86_64-windows /usr/lib/wine/x86_64-windows
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-server.in ${CMAKE_BINARY_DIR}/wine-server
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE @ONLY)

# Tests that run under Wine require the fixture "wine": ctest starts the
# wineserver before the first of them and stops it after the last.
function(tavix_wine_fixture)
  add_test(NAME wine.start COMMAND ${CMAKE_BINARY_DIR}/wine-server start)
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
  add_test(NAME wine.stop COMMAND ${CMAKE_BINARY_DIR}/wine-server stop)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
endfunction()
