# The Debian package, made by `cpack -G DEB` in the build directory: the
# program and its manual page, with, under /usr/share/doc/timbang/, the
# machine-readable copyright file and the Debian changelog, and its lintian
# overrides. Included from package.cmake.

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

# A program with the C library linked in carries the library's code, whose
# sources Debian keeps by Built-Using: the source package of the libc.a the
# compiler links, as dpkg knows it (glibc; for the arm64 cross compiler,
# cross-toolchain-base, which builds its libc6-dev-arm64-cross from glibc's
# sources). The copyright file names the library and its licence.
set(timbang_glibc_package "")
set(timbang_built_using "")
find_program(DPKG_QUERY_EXECUTABLE dpkg-query)
if(timbang_static_c_library AND DPKG_QUERY_EXECUTABLE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libc.a
        OUTPUT_VARIABLE libc_archive OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(REAL_PATH "${libc_archive}" libc_archive)
    execute_process(COMMAND ${DPKG_QUERY_EXECUTABLE} -S ${libc_archive}
        OUTPUT_VARIABLE libc_owner RESULT_VARIABLE owner_status
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(owner_status EQUAL 0 AND libc_owner MATCHES "^([^:, ]+)(:[^:, ]+)?: ")
        execute_process(COMMAND ${DPKG_QUERY_EXECUTABLE} -W
            "-f=\${binary:Package} \${Version}\n\${source:Package} (= \${source:Version})"
            ${CMAKE_MATCH_1}${CMAKE_MATCH_2}
            OUTPUT_VARIABLE libc_fields RESULT_VARIABLE query_status ERROR_QUIET)
        if(query_status EQUAL 0 AND libc_fields MATCHES "^([^\n]+)\n([^\n]+)$")
            set(timbang_glibc_package "${CMAKE_MATCH_1}")
            set(timbang_built_using "${CMAKE_MATCH_2}")
        endif()
    endif()
    if(timbang_built_using STREQUAL "")
        message(WARNING "The C library is linked in, but dpkg knows no package of ${libc_archive}: "
            "the .deb will lack its Built-Using field")
    endif()
endif()
if(NOT timbang_built_using STREQUAL "")
    # CPack has no setting for Built-Using: the field is written as a line of
    # its own after Section's value (the Debian package test reads it back).
    string(APPEND CPACK_DEBIAN_PACKAGE_SECTION "\nBuilt-Using: ${timbang_built_using}")
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${timbang_summary}\n${timbang_description}")

# The copyright file, in the machine-readable format (DEP-5). The program is
# under the MIT licence, which DEP-5 calls Expat; the float32 corpus of the
# tests is under Apache-2.0. Only the source holds the corpus, but the file
# speaks for the source package, as Debian's do. Its copyright line
# (TIMBANG_COPYRIGHT) and licence text are LICENSE's. With the C library
# linked in, the header says so and the package's licence is the program's
# and the library's, each in a paragraph of its own.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^Copyright \\(c\\) " "" copyright_holders "${TIMBANG_COPYRIGHT}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
set(deb_doc ${PROJECT_BINARY_DIR}/package/deb)
if(NOT timbang_static_c_library)
    set(copyright_header "")
    set(copyright_glibc "")
else()
    if(timbang_glibc_package STREQUAL "")
        set(glibc_origin "from the build machine,")
    else()
        set(glibc_origin "from Debian's ${timbang_glibc_package}\n (Built-Using: ${timbang_built_using}),")
    endif()
    set(copyright_header [[
Comment: The program, /usr/bin/timbang, has the GNU C library linked in,
 @glibc_origin@ and so carries the library's code,
 under the library's licence, LGPL-2.1+ below. The library's own copyright
 file, /usr/share/doc/libc6/copyright, names its authors and the notices of
 its parts. This release's source archive, timbang-@PROJECT_VERSION@.tar.gz,
 holds the program's sources and build, with which it can be linked again
 with another build of the library.
License: Expat and LGPL-2.1+
]])
    set(copyright_glibc [[

License: LGPL-2.1+
 The GNU C Library is free software; you can redistribute it and/or modify
 it under the terms of the GNU Lesser General Public License as published by
 the Free Software Foundation; either version 2.1 of the License, or (at
 your option) any later version.
 .
 On Debian systems, the complete text of the GNU Lesser General Public
 License, version 2.1, can be found in /usr/share/common-licenses/LGPL-2.1.
]])
    string(CONFIGURE "${copyright_header}" copyright_header @ONLY)
endif()
file(CONFIGURE OUTPUT ${deb_doc}/copyright @ONLY CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: timbang
Upstream-Contact: @TIMBANG_PACKAGE_MAINTAINER@
@copyright_header@
Files: *
Copyright: @copyright_holders@
License: Expat

Files: tests/data/*
Copyright: Google Inc.
License: Apache-2.0
 On Debian systems, the complete text of the Apache License, Version 2.0,
 can be found in /usr/share/common-licenses/Apache-2.0.
Comment: From the repository tiehuis/parse-number-fxx-test-data, commit
 d075685159d8c03b585e3f43b6769ff176ca144d; see tests/data/README-float32-cases.md.

License: Expat
 @licence@
@copyright_glibc@]])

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

# The changelog, made from packaging/changelog (package_changelog.cmake).
if(GZIP_EXECUTABLE)
    # -n: no name or time stored, so the same changelog gives the same bytes.
    add_custom_command(
        OUTPUT ${deb_doc}/changelog.Debian.gz
        COMMAND ${GZIP_EXECUTABLE} -9nkf ${timbang_deb_changelog}
        DEPENDS ${timbang_deb_changelog}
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
