# Installing timbang: the program and its manual page for users, the verdict
# rule as a CMake package (timbang::verdict) for other projects built from
# source, and the packages made from the program's rules by cpack
# (package.cmake).
#
# Install components:
#   program      bin/timbang
#   manual       share/man/man1/timbang.1
#   manual_gz    share/man/man1/timbang.1.gz, for the packages only
#   development  the header, the library and the CMake package files, for
#                `cmake --install` only
# and, for the packages only, each format's own documents (deb_doc, rpm_doc)
# and the zip's files (zip).

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(timbang_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/timbang)

install(TARGETS timbang
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

install(TARGETS timbang_verdict EXPORT timbang_targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/include/timbang/verdict.hpp
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/timbang COMPONENT development)
install(EXPORT timbang_targets
    NAMESPACE timbang::
    FILE timbangTargets.cmake
    DESTINATION ${timbang_package_dir} COMPONENT development)

configure_package_config_file(
    ${PROJECT_SOURCE_DIR}/cmake/timbangConfig.cmake.in
    ${PROJECT_BINARY_DIR}/package/timbangConfig.cmake
    INSTALL_DESTINATION ${timbang_package_dir})
# A new major version may change the verdict rule's interface; within one,
# a newer release serves a project that asked for an older one.
write_basic_package_version_file(
    ${PROJECT_BINARY_DIR}/package/timbangConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/package/timbangConfig.cmake
    ${PROJECT_BINARY_DIR}/package/timbangConfigVersion.cmake
    DESTINATION ${timbang_package_dir} COMPONENT development)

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
