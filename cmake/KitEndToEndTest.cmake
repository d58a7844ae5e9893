# An end-to-end test of another platform's build, made with that platform's kit: the test
# builds in a folder of its own, so this build need not be one of that platform; without the
# kit it is reported as skipped (status 77), with the command that builds the kit.
#
# add_kit_end_to_end_test(NAME <test> KIT <kit script> PLATFORM <as said> RUNS <own command>
#                         TIMEOUT <seconds> LABEL <label> COMMAND <script> [ARGS...])
# The skip status is passed to COMMAND as its last argument.
set(kit_test_skip_status 77)
function(add_kit_end_to_end_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;KIT;PLATFORM;RUNS;TIMEOUT;LABEL" "COMMAND")
  add_test(NAME ${arg_NAME} COMMAND bash ${arg_COMMAND} ${kit_test_skip_status})
  set_tests_properties(${arg_NAME} PROPERTIES
    SKIP_RETURN_CODE ${kit_test_skip_status} RUN_SERIAL TRUE TIMEOUT ${arg_TIMEOUT} LABELS "e2e;${arg_LABEL}"
    ENVIRONMENT TEPLOBEH_WINDOW_LAYOUT=${CMAKE_BINARY_DIR}/tools/layout/window-layout.sh)
  # Said at configure time too, since CTest shows a skipped test's output only when asked (-V).
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/${arg_KIT} --where
    RESULT_VARIABLE kit_missing OUTPUT_VARIABLE kit OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(kit_missing)
    message(STATUS "No ${arg_PLATFORM} kit in ${kit}: ${arg_NAME} will be skipped; "
                   "scripts/${arg_KIT} builds the kit (or ${arg_RUNS}, which also runs the test)")
  endif()
endfunction()
