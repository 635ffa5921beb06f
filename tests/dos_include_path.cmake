# The DOS build compiles against no C library but its own few headers
# (src/dos/runtime/include): asks the compiler, with the build's own flags and
# include directories, where it looks for a header, and fails when any of
# those directories but that one holds a C library's headers, as the host's
# /usr/include does when -nostdinc is missing.
#
#   cmake -DCOMPILER=g++ "-DFLAGS=flag|flag..." "-DDIRECTORIES=dir|dir..." -DOWN=dir -P dos_include_path.cmake
foreach(variable COMPILER FLAGS DIRECTORIES OWN)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "dos_include_path.cmake needs -D${variable}=...")
    endif()
endforeach()
string(REPLACE "|" ";" FLAGS "${FLAGS}")
string(REPLACE "|" ";" DIRECTORIES "${DIRECTORIES}")
set(include_flags "")
foreach(directory IN LISTS DIRECTORIES)
    list(APPEND include_flags -isystem ${directory})
endforeach()
execute_process(COMMAND ${COMPILER} ${FLAGS} ${include_flags} -xc++ -E -v /dev/null
    OUTPUT_QUIET ERROR_VARIABLE report RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${COMPILER} failed:\n${report}")
endif()
string(REGEX MATCH "#include <...> search starts here:\n(.*)End of search list" search_list "${report}")
string(STRIP "${CMAKE_MATCH_1}" search_list)
string(REGEX REPLACE "[ \t]*\n[ \t]*" ";" search_list "${search_list}")
if(search_list STREQUAL "")
    message(FATAL_ERROR "${COMPILER} named no include directories:\n${report}")
endif()
get_filename_component(OWN "${OWN}" REALPATH)
foreach(directory IN LISTS search_list)
    get_filename_component(real "${directory}" REALPATH)
    if(NOT real STREQUAL OWN AND (EXISTS ${real}/stdio.h OR EXISTS ${real}/features.h))
        message(FATAL_ERROR "${directory} is on the DOS build's include path, and holds a C library's headers")
    endif()
endforeach()
message(STATUS "the DOS build's include path holds no C library's headers but its own: ${search_list}")
