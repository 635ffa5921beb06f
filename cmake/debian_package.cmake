# The Debian package, made by `cpack -G DEB` in the build directory: the
# program and its manual page, with, under /usr/share/doc/timbang/, the
# machine-readable copyright file and the Debian changelog, and its lintian
# overrides. Included from package.cmake.

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(timbang_deb_architecture)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${timbang_deb_architecture})
endif()

# The Depends field comes from the libraries the binary is linked with, as
# dpkg-shlibdeps finds them: it stays right however the program is linked.
# The static program needs no library, so cpack reports that Depends is not
# set: for this package that is the right answer, not a fault.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_TIMBANG_DEB_COMPONENTS program ${timbang_packaged_manual} deb_doc)

set(CPACK_DEBIAN_PACKAGE_NAME timbang)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${timbang_summary}\n${timbang_description}")

# The copyright file, in the machine-readable format (DEP-5). The program is
# under the MIT licence, which DEP-5 calls Expat; the float32 corpus of the
# tests is under Apache-2.0. Only the source holds the corpus, but the file
# speaks for the source package, as Debian's do. Its copyright line
# (TIMBANG_COPYRIGHT) and licence text are LICENSE's.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^Copyright \\(c\\) " "" copyright_holders "${TIMBANG_COPYRIGHT}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
set(deb_doc ${PROJECT_BINARY_DIR}/package/deb)
file(CONFIGURE OUTPUT ${deb_doc}/copyright @ONLY CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: timbang
Upstream-Contact: @TIMBANG_PACKAGE_MAINTAINER@

Files: *
Copyright: @copyright_holders@
License: Expat
 @licence@

Files: tests/data/*
Copyright: Google Inc.
License: Apache-2.0
 On Debian systems, the complete text of the Apache License, Version 2.0,
 can be found in /usr/share/common-licenses/Apache-2.0.
Comment: From the repository tiehuis/parse-number-fxx-test-data, commit
 d075685159d8c03b585e3f43b6769ff176ca144d; see tests/data/README-float32-cases.md.
]])

# The changelog, dated by SOURCE_DATE_EPOCH (reproducible.cmake).
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(deb_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
file(CONFIGURE OUTPUT ${deb_doc}/changelog.Debian @ONLY CONTENT [[
timbang (@deb_version@) unstable; urgency=medium

  * Release @PROJECT_VERSION@.

 -- @TIMBANG_PACKAGE_MAINTAINER@  @changelog_date@
]])

# lintian's overrides, each for a tag that a package made outside Debian's
# tools cannot mend:
# - shared-library-lacks-prerequisites: lintian takes the -static-pie
#   program (static_runtime.cmake) for a shared library, as its ELF type is
#   that of one, and finds it linked to no C library. It is linked in; the
#   type is kept for address-space randomisation.
# - initial-upload-closes-no-bugs: the first changelog entry of a package in
#   Debian closes its ITP bug; a package made outside Debian has none.
file(CONFIGURE OUTPUT ${deb_doc}/timbang.overrides CONTENT [[
# A static-pie program: ELF type of a shared library, the C library linked in.
timbang: shared-library-lacks-prerequisites [usr/bin/timbang]
# Packaged outside Debian: there is no ITP bug to close.
timbang: initial-upload-closes-no-bugs
]])

if(GZIP_EXECUTABLE)
    # -n: no name or time stored, so the same changelog gives the same bytes.
    add_custom_command(
        OUTPUT ${deb_doc}/changelog.Debian.gz
        COMMAND ${GZIP_EXECUTABLE} -9nkf ${deb_doc}/changelog.Debian
        DEPENDS ${deb_doc}/changelog.Debian
        COMMENT "Compressing the Debian changelog"
        VERBATIM)
    add_custom_target(timbang_changelog_gz ALL DEPENDS ${deb_doc}/changelog.Debian.gz)
endif()

set(deb_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/timbang)
install(FILES ${deb_doc}/copyright DESTINATION ${deb_doc_dir} COMPONENT deb_doc EXCLUDE_FROM_ALL)
if(GZIP_EXECUTABLE)
    install(FILES ${deb_doc}/changelog.Debian.gz DESTINATION ${deb_doc_dir} COMPONENT deb_doc EXCLUDE_FROM_ALL)
endif()
install(FILES ${deb_doc}/timbang.overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME timbang
    COMPONENT deb_doc EXCLUDE_FROM_ALL)
