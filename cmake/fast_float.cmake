# fast_float (Debian: libfast-float-dev, header only), the weight reader's
# last rounding step on every build: it rounds a decimal text to the nearest
# float the same way whatever the compiler and its libraries.
# Gives the target timbang_fast_float.
#
# A cross build (MinGW-w64, aarch64, Emscripten) looks for packages in its
# own root only, and the host's package is not there. Its headers hold
# nothing of the host's, so a cross build takes a copy of them in its build
# tree: the host's /usr/include, where they are installed, must not come
# onto its include path, since the host's C library headers are there too.

if(CMAKE_CROSSCOMPILING)
    # The host's package: a cross build's own root has none.
    set(fast_float_search NO_CMAKE_FIND_ROOT_PATH)
endif()
find_package(FastFloat CONFIG QUIET ${fast_float_search})
if(NOT FastFloat_FOUND)
    message(FATAL_ERROR "fast_float is not installed: on Debian or Ubuntu, "
        "apt-get install -y --no-install-recommends libfast-float-dev "
        "(or set FastFloat_DIR to the directory that holds its FastFloatConfig.cmake)")
endif()

add_library(timbang_fast_float INTERFACE)
if(NOT CMAKE_CROSSCOMPILING)
    target_link_libraries(timbang_fast_float INTERFACE FastFloat::fast_float)
    return()
endif()

get_target_property(fast_float_include FastFloat::fast_float INTERFACE_INCLUDE_DIRECTORIES)
file(GLOB fast_float_headers LIST_DIRECTORIES false ${fast_float_include}/fast_float/*.h)
if(NOT fast_float_headers)
    message(FATAL_ERROR "fast_float's package names ${fast_float_include}, which holds no fast_float/*.h")
endif()
set(fast_float_copy ${PROJECT_BINARY_DIR}/fast_float/include)
file(REMOVE_RECURSE ${fast_float_copy})
file(COPY ${fast_float_headers} DESTINATION ${fast_float_copy}/fast_float)
# An upgraded package is copied again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fast_float_headers})
target_include_directories(timbang_fast_float SYSTEM INTERFACE ${fast_float_copy})
message(STATUS "fast_float: the host's headers, copied from ${fast_float_include} for this cross build")
