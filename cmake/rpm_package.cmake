# The RPM package, made by `cpack -G RPM` in the build directory (rpmbuild:
# Debian's rpm package), with the files of the Debian package but for
# Debian's own documents: the program, its manual page, and the licence under
# /usr/share/licenses/timbang/, marked as the licence. Included from
# package.cmake.

set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_TIMBANG_RPM_COMPONENTS program ${timbang_packaged_manual} rpm_doc)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
if(timbang_rpm_architecture)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE ${timbang_rpm_architecture})
endif()

set(CPACK_RPM_PACKAGE_NAME timbang)
set(CPACK_RPM_PACKAGE_SUMMARY "${timbang_summary}")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${timbang_description}")
set(CPACK_RPM_PACKAGE_GROUP "Applications/System")

# Directories that belong to the file system or to other packages, not to
# ours; CPack leaves out only the topmost ones by itself.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/licenses)

# The same bytes from every build of a commit: the build time is
# SOURCE_DATE_EPOCH and no file is newer than it, the build host is no
# machine's name, and there are no build-id links, which would tie the
# package to the compiler's exact output path.
set(CPACK_RPM_SPEC_MORE_DEFINE [[
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none]])

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/licenses/timbang COMPONENT rpm_doc EXCLUDE_FROM_ALL)
set(CPACK_RPM_USER_FILELIST "%license /usr/${CMAKE_INSTALL_DATAROOTDIR}/licenses/timbang/LICENSE")
