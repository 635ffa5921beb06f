# The DOS program (cmake/toolchain-dos.cmake): TIMBANG.COM, a flat binary
# laid out by src/dos/com.ld, which also holds it to 40 KB. Beside it, the
# link map (TIMBANG.map) and what its size is made of (TIMBANG.size.txt).

# The toolchain's flags are what make the code DOS's. A CMAKE_CXX_FLAGS
# given on the command line replaces them, and the program would be
# compiled for the host.
if(NOT " ${CMAKE_CXX_FLAGS} " MATCHES " -m16 .* -nostdinc ")
    message(FATAL_ERROR "CMAKE_CXX_FLAGS (${CMAKE_CXX_FLAGS}) lacks the DOS build's own flags "
        "from cmake/toolchain-dos.cmake: give them too, before your own")
endif()

set(dos_linker_script ${PROJECT_SOURCE_DIR}/src/dos/com.ld)
set_target_properties(timbang PROPERTIES OUTPUT_NAME TIMBANG SUFFIX .COM LINK_DEPENDS ${dos_linker_script})
target_link_libraries(timbang PRIVATE timbang_dos_runtime)
target_link_options(timbang PRIVATE
    -Wl,-T,${dos_linker_script}
    -Wl,-Map,${PROJECT_BINARY_DIR}/TIMBANG.map)

# What the program's size is made of, source by source, beside it.
add_custom_command(TARGET timbang POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DMAP=${PROJECT_BINARY_DIR}/TIMBANG.map -DPROGRAM=$<TARGET_FILE:timbang>
        -DOUTPUT=${PROJECT_BINARY_DIR}/TIMBANG.size.txt -P ${PROJECT_SOURCE_DIR}/cmake/dos_size.cmake
    BYPRODUCTS ${PROJECT_BINARY_DIR}/TIMBANG.size.txt
    VERBATIM)
