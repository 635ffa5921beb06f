# Installs the build into a fresh prefix, as `cmake --install` does for a
# user building from source, and checks that it holds the program and its
# manual page, and nothing else.
#
# Run with cmake -P, given:
#   BUILD_DIR  the build tree to install
#   CONFIG     its configuration
#   WORK_DIR   a directory of the test's own, emptied first
#   PROGRAM    the program's file name (timbang, or timbang.exe)
cmake_minimum_required(VERSION 3.20)

foreach(name BUILD_DIR CONFIG WORK_DIR PROGRAM)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "${name} is not set")
    endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --config ${CONFIG}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${out}")
endif()

# The layout that users and man rely on, and no file for other projects.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
set(wanted bin/${PROGRAM} share/man/man1/timbang.1)
if(NOT installed STREQUAL wanted)
    message(FATAL_ERROR "installed:\n  ${installed}\nwanted:\n  ${wanted}")
endif()
