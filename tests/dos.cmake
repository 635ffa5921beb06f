# The tests of the DOS build, included by tests/CMakeLists.txt: whole runs of
# TIMBANG.COM in DOSBox (the host's), with the standard streams redirected
# (headless) and at the keyboard (in an Xvfb display, keys typed by
# xdotool). The screen tools they use, SETSCR.COM and SCRREC.COM
# (tests/dos/), are built here by the same toolchain, with the program's
# start-up and runtime (timbang_dos_program, cmake/dos.cmake), into
# tests/dos-tools/.

set(dos_tool_directory ${CMAKE_CURRENT_BINARY_DIR}/dos-tools)
foreach(tool setscr scrrec memhole dosbench)
    string(TOUPPER ${tool} name)
    add_executable(dos_${tool} dos/${tool}.cpp)
    set_target_properties(dos_${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dos_tool_directory})
    timbang_dos_program(dos_${tool} ${name})
endforeach()

set(run_bats ${CMAKE_CURRENT_SOURCE_DIR}/run_bats.sh)
set(dos_environment "TIMBANG=$<TARGET_FILE:timbang>;DOS_TOOLS=${dos_tool_directory}")

add_test(NAME dos_redirected
    COMMAND ${run_bats} --needs dosbox ${CMAKE_CURRENT_SOURCE_DIR}/dos/redirected.bats)
add_test(NAME dos_keyboard
    COMMAND ${run_bats} --needs dosbox --needs Xvfb --needs xdotool ${CMAKE_CURRENT_SOURCE_DIR}/dos/keyboard.bats)
set_tests_properties(dos_redirected dos_keyboard PROPERTIES
    ENVIRONMENT "${dos_environment}"
    SKIP_RETURN_CODE 77
    # Each DOSBox run has its own limit (tests/dos/run_dosbox.sh); this is
    # the suite's, well above what it takes.
    TIMEOUT 600)
