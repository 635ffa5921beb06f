# Installing timbang: the program and its manual page, for users, and the
# packages made from the same rules by cpack (package.cmake).
#
# Install components:
#   program      bin/timbang
#   manual       share/man/man1/timbang.1
#   manual_gz    share/man/man1/timbang.1.gz, for the packages only
# and, for the packages only, each format's own documents (deb_doc, rpm_doc)
# and the zip's files (zip).

include(GNUInstallDirs)

install(TARGETS timbang
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

# The manual page carries the version from project().
set(timbang_manual ${PROJECT_BINARY_DIR}/timbang.1)
configure_file(${PROJECT_SOURCE_DIR}/man/timbang.1.in ${timbang_manual} @ONLY)
install(FILES ${timbang_manual}
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)

# Debian and Fedora install manual pages compressed; gzip -9, without a stored
# name or time (-n), so that the same page always gives the same bytes.
find_program(GZIP_EXECUTABLE gzip)
if(GZIP_EXECUTABLE)
    add_custom_command(
        OUTPUT ${timbang_manual}.gz
        COMMAND ${GZIP_EXECUTABLE} -9nkf ${timbang_manual}
        DEPENDS ${timbang_manual}
        COMMENT "Compressing the manual page"
        VERBATIM)
    add_custom_target(timbang_manual_gz ALL DEPENDS ${timbang_manual}.gz)
    # Left out of a plain `cmake --install`, which installs the page as is.
    install(FILES ${timbang_manual}.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual_gz EXCLUDE_FROM_ALL)
    set(timbang_packaged_manual manual_gz)
else()
    set(timbang_packaged_manual manual)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
