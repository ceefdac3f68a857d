# Run when a test program is built: writes its GoogleTest listing as JSON, which
# add_suites.cmake turns into CTest tests.
execute_process(COMMAND "${executable}" --gtest_list_tests "--gtest_output=json:${listing}"
    TIMEOUT 60 RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    file(REMOVE "${listing}")
    message(FATAL_ERROR "${executable} could not list its tests (${result}):\n${output}")
endif()
