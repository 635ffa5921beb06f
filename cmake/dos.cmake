# The DOS program (cmake/toolchain-dos.cmake): TIMBANG.COM, a flat binary
# laid out by src/dos/runtime/com.ld, which also holds it to 40 KB. Beside it, the
# link map (TIMBANG.map) and what its size is made of (TIMBANG.size.txt).

# The toolchain's flags are what make the code DOS's. A CMAKE_CXX_FLAGS
# given on the command line replaces them, and the program would be
# compiled for the host.
if(NOT " ${CMAKE_CXX_FLAGS} " MATCHES " -m16 .* -nostdinc ")
    message(FATAL_ERROR "CMAKE_CXX_FLAGS (${CMAKE_CXX_FLAGS}) lacks the DOS build's own flags "
        "from cmake/toolchain-dos.cmake: give them too, before your own")
endif()

# What every DOS program of the build starts from: the start-up, which
# calls main, and the C library's names of the runtime.
add_library(timbang_dos_start OBJECT src/dos/runtime/start.cpp src/dos/runtime/c_library.cpp)
target_link_libraries(timbang_dos_start PUBLIC timbang_dos_runtime)

set(timbang_dos_linker_script ${PROJECT_SOURCE_DIR}/src/dos/runtime/com.ld)

# Makes the executable `target` a .COM program, NAME.COM, with its link map
# NAME.map beside it. For the program and for the tests' own DOS tools.
function(timbang_dos_program target name)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${name} SUFFIX .COM LINK_DEPENDS ${timbang_dos_linker_script})
    target_link_libraries(${target} PRIVATE timbang_dos_start)
    target_link_options(${target} PRIVATE
        -Wl,-T,${timbang_dos_linker_script}
        -Wl,-Map,$<TARGET_FILE_DIR:${target}>/${name}.map)
endfunction()

timbang_dos_program(timbang TIMBANG)

# What the program's size is made of, source by source, beside it.
add_custom_command(TARGET timbang POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DMAP=$<TARGET_FILE_DIR:timbang>/TIMBANG.map -DPROGRAM=$<TARGET_FILE:timbang>
        -DOUTPUT=$<TARGET_FILE_DIR:timbang>/TIMBANG.size.txt -P ${PROJECT_SOURCE_DIR}/cmake/dos_size.cmake
    BYPRODUCTS ${PROJECT_BINARY_DIR}/TIMBANG.size.txt
    VERBATIM)
