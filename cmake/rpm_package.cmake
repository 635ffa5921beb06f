# The RPM package, made by `cpack -G RPM` in the build directory (rpmbuild:
# Debian's rpm package), with the files of the Debian package but for
# Debian's own documents: the program, its manual page, and the licence under
# /usr/share/licenses/timbang/, marked as the licence, and the changelog of
# packaging/changelog (package_changelog.cmake). Included from package.cmake.

set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_TIMBANG_RPM_COMPONENTS program ${timbang_packaged_manual} rpm_doc)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
# With the C library linked in, the program is the project's (MIT) and the
# library's (LGPL-2.1-or-later), and the LGPL's text goes with it, as the
# LGPL asks; the build machine's copy: Debian's, or an RPM system's glibc's.
set(rpm_licence_files ${PROJECT_SOURCE_DIR}/LICENSE)
if(timbang_static_c_library)
    set(CPACK_RPM_PACKAGE_LICENSE "MIT AND LGPL-2.1-or-later")
    find_file(TIMBANG_LGPL_TEXT NAMES LGPL-2.1 COPYING.LIB
        PATHS /usr/share/common-licenses /usr/share/licenses/glibc NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
        DOC "The text of the LGPL, version 2.1, which the RPM carries for the C library linked in")
    if(TIMBANG_LGPL_TEXT)
        set(rpm_lgpl ${PROJECT_BINARY_DIR}/package/rpm/LGPL-2.1)
        configure_file(${TIMBANG_LGPL_TEXT} ${rpm_lgpl} COPYONLY)
        list(APPEND rpm_licence_files ${rpm_lgpl})
    else()
        message(WARNING "No text of the LGPL 2.1 found (set TIMBANG_LGPL_TEXT): the RPM will lack it")
    endif()
else()
    set(CPACK_RPM_PACKAGE_LICENSE MIT)
endif()
if(timbang_rpm_architecture)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE ${timbang_rpm_architecture})
endif()

set(CPACK_RPM_PACKAGE_NAME timbang)
string(SUBSTRING "${timbang_summary}" 0 1 summary_initial)
string(SUBSTRING "${timbang_summary}" 1 -1 summary_rest)
string(TOUPPER "${summary_initial}" summary_initial)
set(CPACK_RPM_PACKAGE_SUMMARY "${summary_initial}${summary_rest}")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${timbang_description}")
# Fedora no longer uses Group; "Unspecified" is what rpmbuild gives a
# package without one (CPack would write "unknown").
set(CPACK_RPM_PACKAGE_GROUP Unspecified)
set(CPACK_RPM_CHANGELOG_FILE ${timbang_rpm_changelog})
# The program is found on the PATH and its manual page by man where the
# package puts them, under /usr: nothing gains from another place, so no
# Prefix.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)

# Directories that belong to the file system or to other packages, not to
# ours; CPack leaves out only the topmost ones by itself.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/licenses)

# The same bytes from every build of a commit: the build time is
# SOURCE_DATE_EPOCH and no file is newer than it, the build host is no
# machine's name, and there are no build-id links, which would tie the
# package to the compiler's exact output path. CPack has no setting for the
# Packager, which rpmbuild takes from its macro.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none
%define packager ${TIMBANG_PACKAGE_MAINTAINER}")

install(FILES ${rpm_licence_files}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/licenses/timbang COMPONENT rpm_doc EXCLUDE_FROM_ALL)
set(CPACK_RPM_USER_FILELIST "")
foreach(file IN LISTS rpm_licence_files)
    get_filename_component(name ${file} NAME)
    list(APPEND CPACK_RPM_USER_FILELIST "%license /usr/${CMAKE_INSTALL_DATAROOTDIR}/licenses/timbang/${name}")
endforeach()
