# The web build, with Emscripten: timbang.html, the program on a PC text
# screen in one self-contained page, and timbang_node.js, the same program
# for Node, which the tests run in pipes.

# Both builds are one program: Asyncify for the two pauses on the page (the
# entry's read and the key wait; under Node the read is a plain read(2) and
# there is no wait), and the file system for the standard streams, which the
# page turns into its screen byte by byte.
set(web_program_options -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['page_read_line','page_wait_for_key']"
    -sFORCE_FILESYSTEM=1)

# What runs under Node reaches the real files and standard streams
# (NODERAWFS). The WebAssembly is embedded (SINGLE_FILE) because this
# Emscripten fetches a .wasm beside the script with fetch() wherever fetch()
# exists, which in Node 18 and later it does, and which fails on a path.
set(TIMBANG_NODE_LINK_OPTIONS
    -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)

# The page's shell: web/shell.html with the page's scripts put in.
set(web_modules screen.js keyboard.js page.js main.js)
list(TRANSFORM web_modules PREPEND ${PROJECT_SOURCE_DIR}/web/)
list(JOIN web_modules "," web_module_list)
set(page_shell ${PROJECT_BINARY_DIR}/web/shell.html)
add_custom_command(OUTPUT ${page_shell}
    COMMAND ${CMAKE_COMMAND}
        -DSHELL=${PROJECT_SOURCE_DIR}/web/shell.html
        -DOUTPUT=${page_shell}
        -DMODULES=${web_module_list}
        -P ${PROJECT_SOURCE_DIR}/cmake/web_page.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html ${web_modules} ${PROJECT_SOURCE_DIR}/cmake/web_page.cmake
    COMMENT "Putting the page's scripts into its shell"
    VERBATIM)
add_custom_target(timbang_page_shell DEPENDS ${page_shell})
add_dependencies(timbang timbang_page_shell)

# Each run is a new instance of the program (MODULARIZE), as a process is:
# "weigh again" starts one on the same screen. EXIT_RUNTIME: the end of a run
# reaches the page (onExit) with its status. The HTML minifier of this
# Emscripten fails on the page, and there is little to gain from it.
set_target_properties(timbang PROPERTIES SUFFIX .html LINK_DEPENDS ${page_shell})
target_link_options(timbang PRIVATE ${web_program_options}
    -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=start_timbang -sEXIT_RUNTIME=1
    -sSINGLE_FILE=1 -sMINIFY_HTML=0 --shell-file ${page_shell})

add_executable(timbang_node src/main.cpp src/dialogue.cpp src/command_line.cpp src/console_web.cpp)
target_link_libraries(timbang_node PRIVATE timbang::verdict timbang_reader)
target_link_options(timbang_node PRIVATE ${web_program_options} ${TIMBANG_NODE_LINK_OPTIONS})
