# The web build, with Emscripten: timbang.html, the program on a PC text
# screen in one self-contained page, and timbang_node.js, the same program
# for Node, which the tests run in pipes.

# Both programs are linked with the console's JavaScript half (its one
# --js-library), and pause in the same two places with Asyncify: the entry's
# read and the key wait on the page (under Node the read is a plain read(2)
# and there is no wait). The imports that pause are the library's functions
# that call Asyncify.handleSleep; the library fails the link if one is missing
# here. What else may pause, Asyncify decides by its analysis of the whole
# program: every function that can reach a pausing import, an indirect call
# counting as one that may (the dialogue reaches the key wait through the
# console's virtual call, the reader the read through the byte source's and
# text_input's function pointer). No list of names to keep in step with the
# code, and no function left out of it by the way the compiler names it.
set(web_library ${PROJECT_SOURCE_DIR}/src/web/system_console.js)
set(web_link_options --js-library ${web_library}
    -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['page_read_line','page_wait_for_key']")

# What runs under Node reaches the real files and standard streams
# (NODERAWFS, through Emscripten's file system layer). The WebAssembly is
# embedded (SINGLE_FILE) because this Emscripten fetches a .wasm beside the
# script with fetch() wherever fetch() exists, which in Node 18 and later it
# does, and which fails on a path.
set(TIMBANG_NODE_LINK_OPTIONS
    -sENVIRONMENT=node -sFORCE_FILESYSTEM=1 -sNODERAWFS=1 -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)

# No RTTI: nothing uses it, and the type information of the byte source's
# vtable would bring in the C++ ABI's walkers of class hierarchies, 1.8 KB of
# the page's WebAssembly. -Oz, as the page is linked (below): compiled at -O3,
# the reader's loops are unrolled and fast_float's inlined, 7.5 KB more
# WebAssembly for a run that reads one line. -flto: optimised as one program
# at the link, with the C library's LTO build (in Debian's emscripten), 1.5 KB
# less. The Node build and the unit tests link the same reader, so the
# float32 corpus checks the reader that the page runs.
foreach(target timbang timbang_dialogue timbang_reader timbang_verdict)
    target_compile_options(${target} PRIVATE -fno-rtti -Oz -flto)
endforeach()

add_executable(timbang_node ${program_sources})
target_link_libraries(timbang_node PRIVATE timbang_dialogue)
target_include_directories(timbang_node PRIVATE ${program_include_directory})
target_compile_options(timbang_node PRIVATE -fno-rtti)
set_target_properties(timbang_node PROPERTIES LINK_DEPENDS ${web_library})
target_link_options(timbang_node PRIVATE ${web_link_options} ${TIMBANG_NODE_LINK_OPTIONS})

# The page's program: timbang.mjs, Emscripten's module factory as an ES
# module, and timbang.wasm; the page (below) carries both.
#   MODULARIZE   each run is a new instance of the program, as a process is:
#                "weigh again" starts one on the same screen.
#   EXIT_RUNTIME the end of a run reaches the page (onExit) with its status.
#   FILESYSTEM=0 no file system layer: src/web/system_console.js hands the
#                streams' bytes to the page.
#   emmalloc     the small allocator: the program allocates a few bytes.
#   INCOMING_MODULE_JS_API  only what the page hands the factory is read.
#   DYNAMIC_EXECUTION=0     no eval: a content security policy need not allow it.
#   -Oz          the page is downloaded and compiled at every load; its run
#                does little.
#   --one-caller-inline-max-function-size=20
#                at -Oz binaryen inlines a function that has one caller
#                whatever its size, and main held the whole dialogue, the
#                reader and fast_float: 12.9 KB that the browser compiles at
#                main's first call, before the prompt, though most of it runs
#                only after the entry. With their own functions, each is
#                compiled when first called: about half a millisecond less
#                before the prompt, for 2.8 KB more WebAssembly and 120 bytes
#                more of the gzipped page.
set_target_properties(timbang PROPERTIES SUFFIX .mjs LINK_DEPENDS ${web_library})
target_link_options(timbang PRIVATE ${web_link_options} -flto
    -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_ES6=1 -sUSE_ES6_IMPORT_META=0 -sEXPORT_NAME=start_timbang
    -sEXIT_RUNTIME=1 -sFILESYSTEM=0 -sMALLOC=emmalloc
    "-sINCOMING_MODULE_JS_API=['instantiateWasm','onExit','quit']" -sDYNAMIC_EXECUTION=0
    -Oz -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=20)

# The page: web/shell.html with the program and the page's scripts put in
# (cmake/web_page.mjs), bundled by Debian's esbuild.
find_program(TIMBANG_ESBUILD esbuild)
if(NOT TIMBANG_ESBUILD)
    message(FATAL_ERROR "The web page is bundled with esbuild: apt-get install esbuild")
endif()
find_program(TIMBANG_NODE NAMES node nodejs REQUIRED)
# The modules the script is made of are in the depfile that web_page.mjs writes.
set(TIMBANG_PAGE ${PROJECT_BINARY_DIR}/timbang.html)
add_custom_command(OUTPUT ${TIMBANG_PAGE}
    COMMAND ${TIMBANG_NODE} ${PROJECT_SOURCE_DIR}/cmake/web_page.mjs ${TIMBANG_ESBUILD}
        ${PROJECT_SOURCE_DIR}/web/shell.html ${PROJECT_SOURCE_DIR}/web/main.js
        $<TARGET_FILE:timbang> ${PROJECT_BINARY_DIR}/timbang.wasm ${TIMBANG_PAGE}
    DEPENDS timbang ${PROJECT_SOURCE_DIR}/web/shell.html ${PROJECT_SOURCE_DIR}/web/main.js
        ${PROJECT_SOURCE_DIR}/cmake/web_page.mjs
    DEPFILE ${TIMBANG_PAGE}.d
    COMMENT "Making the page, timbang.html"
    VERBATIM)
add_custom_target(timbang_page ALL DEPENDS ${TIMBANG_PAGE})
