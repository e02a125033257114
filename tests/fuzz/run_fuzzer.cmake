# Runs one fuzz target for a bounded time on a fresh copy of its seeds in the
# build tree: the committed corpus is only read. A crash, a leak, a failed
# check, a slow input or one that takes too much memory fails the test; the
# input is then kept in the work folder's artifacts/.
#   cmake -DFUZZER=<program> -DSEEDS=<folder> -DWORK=<folder> -DSECONDS=<n> -P run_fuzzer.cmake
foreach(setting FUZZER SEEDS WORK SECONDS)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "run_fuzzer.cmake needs -D${setting}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(COPY ${SEEDS}/ DESTINATION ${WORK}/corpus)

execute_process(
  COMMAND ${FUZZER}
    -max_total_time=${SECONDS}
    -rss_limit_mb=2048
    -timeout=10
    -use_value_profile=1
    -print_final_stats=1
    -artifact_prefix=${WORK}/artifacts/
    ${WORK}/corpus
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the failing input is in ${WORK}/artifacts/")
endif()
