# A cross build compiles against its own C library only: no directory on
# the include path of its sources may hold the host's C library headers
# (the host's /usr/include, where fast_float's package puts its headers, say).
#
#   cmake "-DDIRECTORIES=dir|dir..." -P cross_include_path.cmake
if(NOT DEFINED DIRECTORIES)
    message(FATAL_ERROR "cross_include_path.cmake needs -DDIRECTORIES=...")
endif()
string(REPLACE "|" ";" DIRECTORIES "${DIRECTORIES}")
foreach(directory IN LISTS DIRECTORIES)
    if(EXISTS ${directory}/stdio.h)
        message(FATAL_ERROR "${directory} is on the include path, and holds a C library's headers")
    endif()
endforeach()
message(STATUS "no C library headers on the include path: ${DIRECTORIES}")
