# The tests of a Windows build, included by tests/CMakeLists.txt.

# The colours of the clear, which no console under wine can show.
target_sources(unit_tests PRIVATE
    console_colours_windows_test.cpp
    ${PROJECT_SOURCE_DIR}/src/windows/console_colours.cpp)

# The POSIX terminal suite works on /dev/tty and its escape sequences; a
# Windows build has wine_terminal in its place.
if(TEST terminal)
    set_tests_properties(terminal PROPERTIES DISABLED TRUE)
endif()

if(NOT CMAKE_CROSSCOMPILING)
    # A native build has no POSIX shell to run bats in; the unit tests cover
    # what can be covered there.
    set_tests_properties(pipe PROPERTIES DISABLED TRUE)
    return()
endif()
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    # GoogleTest lists a test program's tests by running it, at build time.
    message(FATAL_ERROR "The tests of a cross build run through wine: install it, "
        "or configure with -DBUILD_TESTING=OFF to build the program alone")
endif()

# The whole-run suites start the program through the emulator (wine), given
# to them as the start of a command line.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
set(run_through_emulator "TIMBANG=${emulator} $<TARGET_FILE:timbang>")

# The program takes its options as Windows programs do (/?, any case).
set_tests_properties(pipe PROPERTIES
    ENVIRONMENT "${run_through_emulator};TIMBANG_CRLF=1;TIMBANG_CONVENTION=windows")

# Starts the program as other Windows programs do: in a console input mode,
# with creation flags and standard handles of their choosing.
add_executable(console_run console_run_windows.cpp)
target_link_options(console_run PRIVATE -municode)
set(console_run_through_emulator "TIMBANG_CONSOLE_RUN=${emulator} $<TARGET_FILE:console_run>")

add_test(NAME wine_terminal
    COMMAND ${run_bats} --needs tmux ${CMAKE_CURRENT_SOURCE_DIR}/wine_terminal.bats)
set_tests_properties(wine_terminal PROPERTIES
    ENVIRONMENT "${run_through_emulator};${console_run_through_emulator};TIMBANG_EXE=$<TARGET_FILE:timbang>"
    SKIP_RETURN_CODE 77)

# One wine server for every test, from before the first to after the last
# (wine_server.sh says why), started as the emulator starts wine: in its
# environment (the prefix).
set(before_wine ${CMAKE_CROSSCOMPILING_EMULATOR})
list(POP_BACK before_wine wine)
foreach(action start stop)
    add_test(NAME wine_server_${action}
        COMMAND ${before_wine} sh ${CMAKE_CURRENT_SOURCE_DIR}/wine_server.sh ${action} ${wine})
endforeach()
set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine_server)
set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine_server)
# Every other test of this directory, those added after this file included.
function(timbang_tests_need_wine_server)
    get_property(tests DIRECTORY PROPERTY TESTS)
    list(REMOVE_ITEM tests wine_server_start wine_server_stop)
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED wine_server)
endfunction()
cmake_language(DEFER CALL timbang_tests_need_wine_server)
# The unit tests' cases, which CTest learns only as it starts.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_SOURCE_DIR}/wine_server_unit_tests.cmake)
