# The tests of the web build, included by tests/CMakeLists.txt. CTest runs
# every test program through Node (CMAKE_CROSSCOMPILING_EMULATOR, which
# Emscripten's toolchain file sets).

target_link_options(unit_tests PRIVATE ${TIMBANG_NODE_LINK_OPTIONS})

# The whole runs in pipes, against the program built for Node.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
set_tests_properties(pipe PROPERTIES
    ENVIRONMENT "TIMBANG=${emulator} $<TARGET_FILE:timbang_node>;TIMBANG_STDIO_REOPENED=1")

# No terminal reaches a program under Node; the page's screen and keyboard
# have the browser tests in its place.
set_tests_properties(terminal PROPERTIES DISABLED TRUE)
