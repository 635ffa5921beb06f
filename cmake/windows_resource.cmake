# The Windows program's resources, compiled by MinGW's windres: the version
# resource and the application manifest of src/windows/, with the version
# from project() and the copyright line of LICENSE (TIMBANG_COPYRIGHT), as
# --version prints them. Included from CMakeLists.txt for a Windows build.

enable_language(RC)
set(windows_manifest ${PROJECT_BINARY_DIR}/windows/timbang.exe.manifest)
configure_file(${PROJECT_SOURCE_DIR}/src/windows/timbang.manifest.in ${windows_manifest} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/src/windows/timbang.rc.in ${PROJECT_BINARY_DIR}/windows/timbang.rc @ONLY)
target_sources(timbang PRIVATE ${PROJECT_BINARY_DIR}/windows/timbang.rc)
# windres reads the manifest when it compiles the script: a changed manifest
# compiles it again.
set_source_files_properties(${PROJECT_BINARY_DIR}/windows/timbang.rc PROPERTIES OBJECT_DEPENDS ${windows_manifest})
