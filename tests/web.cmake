# The tests of the web build, included by tests/CMakeLists.txt. CTest runs
# every test program through Node (CMAKE_CROSSCOMPILING_EMULATOR, which
# Emscripten's toolchain file sets).

# The unit tests reach the real files (the float32 corpus, the transcripts)
# through Emscripten's runtime for Node (NODERAWFS). The WebAssembly is
# embedded (SINGLE_FILE) because this Emscripten fetches a .wasm beside the
# script with fetch() wherever fetch() exists, which in Node 18 and later it
# does, and which fails on a path.
target_link_options(unit_tests PRIVATE
    -sENVIRONMENT=node -sFORCE_FILESYSTEM=1 -sNODERAWFS=1 -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)

# The whole runs in pipes, against the program itself, timbang.wasm, run by
# Node's WASI (tests/web/run_program.mjs). Node puts /dev/null in place of a closed
# standard stream before the program starts, and ignores SIGPIPE.
set_tests_properties(pipe PROPERTIES
    ENVIRONMENT "TIMBANG=${TIMBANG_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/run_program.mjs $<TARGET_FILE:timbang>;TIMBANG_STDIO_REOPENED=1;TIMBANG_SIGPIPE_IGNORED=1")

# No terminal reaches a program under Node; the page's screen and keyboard
# have the browser tests in its place.
set_tests_properties(terminal PROPERTIES DISABLED TRUE)

# The page's screen model, keyboard modes and the program's text, and the
# page's program (timbang.wasm) run by the page's own runtime, under Node
# with no browser. The page's build needs Node (TIMBANG_NODE, cmake/web.cmake),
# and so do these.
add_test(NAME web_modules
    COMMAND ${TIMBANG_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/screen.test.mjs
        ${CMAKE_CURRENT_SOURCE_DIR}/web/keyboard.test.mjs ${CMAKE_CURRENT_SOURCE_DIR}/web/program_text.test.mjs)
add_test(NAME web_program COMMAND ${TIMBANG_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/program_run.test.mjs)
set_tests_properties(web_program PROPERTIES ENVIRONMENT "TIMBANG_WASM=$<TARGET_FILE:timbang>")

# The page in real browsers: Chromium and Firefox driven by puppeteer-core (npm
# ci in the source tree), WebKit (Debian's WebKitWebDriver) over WebDriver in
# an X server of its own (xvfb-run). Each saves a screenshot of every state it
# reaches under web-screenshots/. Without the browser, its driver, xvfb-run,
# puppeteer-core or axe-core, skipped.
find_program(TIMBANG_XVFB_RUN xvfb-run)

# add_browser_test(NAME SCRIPT BROWSER): the test NAME, SCRIPT (under
# tests/web/) run against the page in BROWSER.
function(add_browser_test name script browser)
    set(command ${TIMBANG_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/${script} ${browser}
        ${TIMBANG_PAGE} ${CMAKE_CURRENT_BINARY_DIR}/web-screenshots/${browser})
    if(browser STREQUAL "webkit" AND NOT TIMBANG_XVFB_RUN)
        add_test(NAME ${name} COMMAND sh -c "echo 'skipped: xvfb-run is not installed (Debian's xvfb)'; exit 77")
    elseif(browser STREQUAL "webkit")
        # A screen as large as the largest window the tests make. The window
        # gets the X focus from the test's driver (tests/web/webdriver.mjs),
        # wherever X's pointer is.
        add_test(NAME ${name} COMMAND ${TIMBANG_XVFB_RUN} -a -s "-screen 0 1920x1080x24" ${command})
    else()
        add_test(NAME ${name} COMMAND ${command})
    endif()
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS browser)
endfunction()

foreach(browser chromium firefox webkit)
    add_browser_test(browser_${browser} page.test.mjs ${browser})
endforeach()

# Where the page may be refused: served with its content security policy
# (tools/page_policy.mjs), without WebAssembly, without JavaScript.
foreach(browser chromium firefox webkit)
    add_browser_test(page_start_${browser} start.test.mjs ${browser})
endforeach()

# Rows of the page's input table (page/page_input.js) as a person produces
# them: held keys, the browser's keys, the caret's keys, pastes, a
# composition and the Enter button.
foreach(browser chromium firefox webkit)
    add_browser_test(browser_input_${browser} input.test.mjs ${browser})
endforeach()
