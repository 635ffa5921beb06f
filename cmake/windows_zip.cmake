# The Windows zip, made by `cpack -G ZIP` in a MinGW-w64 build (or simply
# `cpack`, whose generator there is ZIP): timbang-<version>-windows-x86_64.zip,
# holding a folder of the same name with timbang.exe, a short README for
# its user (packaging/README-windows.txt) and the licence. Included from
# package.cmake.
#
# A zip is made of the component `zip`, named by CPACK_TIMBANG_ZIP_NAME
# (cpack_generator_options.cmake): the build of another PC system puts its
# own files there under its own name.

set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)

if(WIN32)
    set(CPACK_TIMBANG_ZIP_NAME timbang-${PROJECT_VERSION}-windows-x86_64)
    install(TARGETS timbang RUNTIME DESTINATION . COMPONENT zip EXCLUDE_FROM_ALL)
    # A short README for the user of the zip, with the version filled in and
    # CR LF line ends, as every Windows editor shows them; Windows opens a
    # file by its extension.
    set(windows_readme ${PROJECT_BINARY_DIR}/README-windows.txt)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt ${windows_readme}
        @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${windows_readme} DESTINATION . RENAME README.txt
        COMPONENT zip EXCLUDE_FROM_ALL)
    # The licence in CR LF too, as every text of the zip.
    set(windows_licence ${PROJECT_BINARY_DIR}/LICENSE-windows.txt)
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${windows_licence} @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${windows_licence} DESTINATION . RENAME LICENSE.txt
        COMPONENT zip EXCLUDE_FROM_ALL)
endif()
