# Writes the page's shell for emcc --shell-file: web/shell.html with the
# page's modules in place of "<!-- timbang:modules -->", as one script.
#
# The modules are ES modules, but a page opened from disk (file://) may not
# import other files, and the page must be one file. So they are put one after
# the other, dependencies first, in one function's scope: their import lines
# are dropped and their exports become plain declarations.
#
#   cmake -DSHELL=web/shell.html -DOUTPUT=shell.html -DMODULES=a.js,b.js -P web_page.cmake
foreach(variable SHELL OUTPUT MODULES)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "web_page.cmake needs -D${variable}=...")
    endif()
endforeach()

string(REPLACE "," ";" MODULES "${MODULES}")
set(script "(() => {\n'use strict';\n")
foreach(module IN LISTS MODULES)
    file(READ ${module} text)
    string(REGEX REPLACE "(^|\n)import [^\n]*" "\\1" text "${text}")
    string(REGEX REPLACE "(^|\n)export " "\\1" text "${text}")
    get_filename_component(name ${module} NAME)
    string(APPEND script "// ${name}\n${text}")
endforeach()
string(APPEND script "})();")

file(READ ${SHELL} page)
string(FIND "${page}" "<!-- timbang:modules -->" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${SHELL} has no <!-- timbang:modules -->")
endif()
string(REPLACE "<!-- timbang:modules -->" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
