# Installs the build into a fresh prefix and uses the installed package from
# the project in consumer/, as another project would: find_package(timbang)
# and timbang::verdict. Then checks that the package refuses versions it
# cannot serve.
#
# Run with cmake -P, given:
#   BUILD_DIR     the build tree to install
#   CONFIG        its configuration
#   WORK_DIR      a directory of the test's own, emptied first
#   CONSUMER_DIR  the consumer project's sources
#   GENERATOR, MAKE_PROGRAM, CXX_COMPILER, CXX_FLAGS, EXE_LINKER_FLAGS
#                 to build the consumer as the
#                 project is built
#   PROGRAM       the program's file name (timbang, or timbang.exe)
#   TOOLCHAIN_FILE, EMULATOR
#                 for a cross build: how to build the consumer, and what
#                 runs it; empty otherwise
cmake_minimum_required(VERSION 3.20)

foreach(name BUILD_DIR CONFIG WORK_DIR CONSUMER_DIR GENERATOR MAKE_PROGRAM CXX_COMPILER PROGRAM)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "${name} is not set")
    endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${out}")
    endif()
endfunction()

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --config ${CONFIG})

# The layout that users, man and find_package rely on.
foreach(file
        bin/${PROGRAM}
        share/man/man1/timbang.1
        include/timbang/verdict.hpp
        lib/cmake/timbang/timbangConfig.cmake
        lib/cmake/timbang/timbangConfigVersion.cmake)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# Only the installed package can be found: nothing of the system's, and no
# other copy of timbang that might be there. Tools are therefore named, not
# looked for.
set(consumer_options
    -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    # The library was built with these (sanitizers, say): the consumer must
    # link with them too.
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}"
    -DCMAKE_BUILD_TYPE=${CONFIG}
    -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF
    -DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(TOOLCHAIN_FILE)
    # A cross toolchain looks for packages under its own root only.
    list(APPEND consumer_options -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DCMAKE_FIND_ROOT_PATH=${prefix})
endif()

set(consumer ${WORK_DIR}/consumer)
run("configuring the consumer" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${consumer} ${consumer_options})
run("building the consumer" ${CMAKE_COMMAND} --build ${consumer} --config ${CONFIG})
file(GLOB_RECURSE app LIST_DIRECTORIES false ${consumer}/app ${consumer}/app.exe)
if(NOT app)
    message(FATAL_ERROR "the consumer's program was not built")
endif()
list(GET app 0 app)
run("the consumer's checks" ${EMULATOR} ${app})

# 1.0.0 serves 1.0, as above; a new major version, an older one or a newer
# minor one must each be refused, for the installed version, not for want of a
# package.
foreach(refused 2 0.9 1.1)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/wants-${refused}
            ${consumer_options} -DTIMBANG_VERSION_WANTED=${refused}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(status EQUAL 0)
        message(FATAL_ERROR "find_package(timbang ${refused}) accepted version 1.0.0")
    endif()
    if(NOT out MATCHES "timbangConfig.cmake, version: 1\\.0\\.0")
        message(FATAL_ERROR "find_package(timbang ${refused}) failed, but not for the version:\n${out}")
    endif()
endforeach()
