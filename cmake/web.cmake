# The web build, with Emscripten: timbang.wasm, the program, and
# timbang.html, the program on a PC text screen in one self-contained page.
# The tests run the same timbang.wasm under Node (tests/web.cmake).

# The program pauses in two places, with Asyncify: the entry's read and the
# key wait, the page's console's imports that pause (listed once, here;
# page/program_imports.js answers them, and the page's build fails unless its
# list is this one). What else may pause, Asyncify decides by its analysis of the
# whole program: every function that can reach a pausing import, an indirect
# call counting as one that may (the dialogue reaches the key wait through
# the console's virtual call, the reader the read through the byte source's
# and the raw input's). No list of names to keep in step with
# the code, and no function left out of it by the way the compiler names it.
set(pausing_imports page_read_line page_wait_for_key)
list(JOIN pausing_imports "','" pausing_list)
list(JOIN pausing_imports "," pausing_argument)
set(web_link_options -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['${pausing_list}']")

# No RTTI: nothing uses it, and the type information of the byte source's
# vtable would bring in the C++ ABI's walkers of class hierarchies. -Oz, as
# the page is linked (below): at -O3 the reader's loops are unrolled and
# fast_float's inlined, much more WebAssembly to download and compile for a
# run that reads one line. -flto: optimised as one program at the link, with
# the C library's LTO build (in Debian's emscripten), which drops what no
# path reaches. docs/benchmarks.md has what each saves, as measured. The unit
# tests link the same reader, so the float32 corpus checks the reader that
# the page runs.
foreach(target timbang timbang_dialogue timbang_reader timbang_verdict)
    target_compile_options(${target} PRIVATE -fno-rtti -Oz -flto)
endforeach()

# The program: timbang.wasm alone, a WASI command (STANDALONE_WASM), which
# the page runs with imports of its own (page/program_imports.js), with no
# runtime of Emscripten's: that runtime's script, run cold at every load, took
# a third of the page's start in WebKit (docs/benchmarks.md). The tests run
# it so under Node, with Node's WASI for its standard streams.
#   FILESYSTEM=0 no file system layer: the standard streams are WASI's, the
#                page's screen on the page.
#   ERROR_ON_UNDEFINED_SYMBOLS=0
#                the page's console is imported (system_console.cpp), which
#                this Emscripten takes for undefined symbols; what the
#                program imports is checked instead by the page's build,
#                against what the page gives it.
#   emmalloc     the small allocator: the program allocates a few bytes.
#   -Oz          the page is downloaded and compiled at every load; its run
#                does little.
#   --one-caller-inline-max-function-size=20
#                at -Oz binaryen inlines a function that has one caller
#                whatever its size, and main held the whole dialogue, the
#                reader and fast_float, which the browser compiles at main's
#                first call, before the prompt, though most of it runs only
#                after the entry. With their own functions, each is compiled
#                when first called, after the prompt, for a little more
#                WebAssembly (docs/benchmarks.md).
set_target_properties(timbang PROPERTIES SUFFIX .wasm)
target_link_options(timbang PRIVATE ${web_link_options} -flto
    -sSTANDALONE_WASM=1 -sFILESYSTEM=0 -sMALLOC=emmalloc -sERROR_ON_UNDEFINED_SYMBOLS=0 -sWARN_ON_UNDEFINED_SYMBOLS=0
    -Oz -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=20)

# The page: page/shell.html with the program and the page's scripts put in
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
        ${PROJECT_SOURCE_DIR}/page/shell.html ${PROJECT_SOURCE_DIR}/page/main.js
        $<TARGET_FILE:timbang> ${pausing_argument} ${TIMBANG_PAGE}
    DEPENDS timbang ${PROJECT_SOURCE_DIR}/page/shell.html ${PROJECT_SOURCE_DIR}/page/main.js
        ${PROJECT_SOURCE_DIR}/cmake/web_page.mjs ${PROJECT_SOURCE_DIR}/page/program_imports.js
    DEPFILE ${TIMBANG_PAGE}.d
    COMMENT "Making the page, timbang.html"
    VERBATIM)
add_custom_target(timbang_page ALL DEPENDS ${TIMBANG_PAGE})
