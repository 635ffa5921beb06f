# The tests of the web build, included by tests/CMakeLists.txt. CTest runs
# every test program through Node (CMAKE_CROSSCOMPILING_EMULATOR, which
# Emscripten's toolchain file sets).

target_link_options(unit_tests PRIVATE ${TIMBANG_NODE_LINK_OPTIONS})

# The whole runs in pipes, against the program built for Node.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
set_tests_properties(pipe PROPERTIES
    ENVIRONMENT "TIMBANG=${emulator} $<TARGET_FILE:timbang_node>;TIMBANG_STDIO_REOPENED=1;TIMBANG_SIGPIPE_IGNORED=1")

# No terminal reaches a program under Node; the page's screen and keyboard
# have the browser tests in its place.
set_tests_properties(terminal PROPERTIES DISABLED TRUE)

# The page in real browsers, driven by puppeteer-core (npm ci in the source
# tree). Each saves a screenshot of every state it reaches under
# web-screenshots/. Without Node, the browser or puppeteer-core, skipped.
find_program(TIMBANG_NODE NAMES node nodejs)
foreach(browser chromium firefox)
    if(TIMBANG_NODE)
        add_test(NAME browser_${browser}
            COMMAND ${TIMBANG_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/page.test.mjs ${browser}
                ${TIMBANG_PAGE} ${CMAKE_CURRENT_BINARY_DIR}/web-screenshots/${browser})
    else()
        add_test(NAME browser_${browser} COMMAND sh -c "echo 'skipped: Node is not installed'; exit 77")
    endif()
    set_tests_properties(browser_${browser} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS browser)
endforeach()

# Where the page may be refused: served with the README's content security
# policy, without WebAssembly, without JavaScript.
foreach(browser chromium firefox)
    if(TIMBANG_NODE)
        add_test(NAME page_start_${browser}
            COMMAND ${TIMBANG_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/start.test.mjs ${browser}
                ${TIMBANG_PAGE} ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_BINARY_DIR}/web-screenshots/${browser})
    else()
        add_test(NAME page_start_${browser} COMMAND sh -c "echo 'skipped: Node is not installed'; exit 77")
    endif()
    set_tests_properties(page_start_${browser} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS browser)
endforeach()
