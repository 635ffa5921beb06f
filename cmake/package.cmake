# The packages CPack makes from the install rules, in the build directory:
#   cpack -G DEB   timbang_<version>-1_<arch>.deb  (debian_package.cmake)
#   cpack -G RPM   timbang-<version>-1.<arch>.rpm  (rpm_package.cmake)
#   cpack -G ZIP   the zip of a build for a PC system, from its own build
#                  (windows_zip.cmake for a MinGW-w64 build)
# Included from install.cmake, after the install rules it packages.
#
# A package holds the program, its manual page and the documents its format
# asks for (licence, changelog): what a user runs. Each format takes its own
# documents from a component of its own, which a plain `cmake --install`
# leaves out; cpack_generator_options.cmake names the components each format
# takes, and all of them go into the one package.

set(TIMBANG_PACKAGE_MAINTAINER "timbang maintainers <maintainers@users.noreply.c-seed-99d46958.example>"
    CACHE STRING "The Maintainer (Debian) and Packager (RPM) of the packages")
# The project's home, on the domain of the maintainers' address.
set(TIMBANG_PACKAGE_URL "https://c-seed-99d46958.example/timbang"
    CACHE STRING "The Homepage (Debian) and URL (RPM) of the packages")

set(CPACK_PACKAGE_NAME timbang)
set(CPACK_PACKAGE_VENDOR "the timbang authors")
set(CPACK_PACKAGE_CONTACT "${TIMBANG_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TIMBANG_PACKAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Distributions ship binaries stripped; the symbols are of no use to a user.
set(CPACK_STRIP_FILES ON)
# Settings that must differ from one generator to another.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_generator_options.cmake)
# Handed to cpack, which stamps it on every file it packs.
set(CPACK_TIMBANG_SOURCE_DATE_EPOCH "${TIMBANG_SOURCE_DATE_EPOCH}")
# The components a format takes, in one package of that format.
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

# The architecture a cross build packages for: CPack would otherwise take
# the build machine's.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(timbang_deb_architecture arm64)
    set(timbang_rpm_architecture aarch64)
else()
    set(timbang_deb_architecture "")
    set(timbang_rpm_architecture "")
endif()

# Each format's package release, which the changelogs name.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_RELEASE 1)

# Debian's synopsis starts in lower case, without an article; RPM's Summary
# with a capital.
set(timbang_summary "console program in Malay that weighs its user")
set(timbang_description [[
timbang asks for a weight, reads one number and answers with one of four
verdicts in Malay: light below 40, passable from 40, great from 70 and heavy
from 100. It then thanks the user, waits for one key from the terminal and
clears the screen. One run is one weighing; the exit status tells whether a
weight was read.]])

if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package_changelog.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/rpm_package.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/windows_zip.cmake)

include(CPack)
