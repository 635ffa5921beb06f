# Read by CTest after the unit tests' cases are listed (unit_tests_TESTS):
# each runs through wine, with the one server of tests/windows.cmake.
if(unit_tests_TESTS)
    set_tests_properties(${unit_tests_TESTS} PROPERTIES FIXTURES_REQUIRED wine_server)
endif()
