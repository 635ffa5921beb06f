# The DOS program (cmake/toolchain-dos.cmake): TIMBANG.COM, a flat binary
# laid out by src/dos/com.ld, which also holds it to 40 KB. The link map
# beside it (TIMBANG.map) tells what its size is made of (docs/dos.md).

set(dos_linker_script ${PROJECT_SOURCE_DIR}/src/dos/com.ld)
set_target_properties(timbang PROPERTIES OUTPUT_NAME TIMBANG SUFFIX .COM LINK_DEPENDS ${dos_linker_script})
target_link_libraries(timbang PRIVATE timbang_dos_runtime)
target_link_options(timbang PRIVATE
    -Wl,-T,${dos_linker_script}
    -Wl,-Map,${PROJECT_BINARY_DIR}/TIMBANG.map)
