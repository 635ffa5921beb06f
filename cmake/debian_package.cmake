# The Debian packages, made by `cpack -G DEB` in the build directory:
#   timbang      the program and its manual page
#   timbang-dev  the verdict rule's header, library and CMake package
# Included from install.cmake, after the install rules it packages.

set(TIMBANG_PACKAGE_MAINTAINER "timbang maintainers <maintainers@users.noreply.c-seed-99d46958.example>"
    CACHE STRING "The Maintainer field of the Debian packages")

set(CPACK_PACKAGE_NAME timbang)
set(CPACK_PACKAGE_CONTACT "${TIMBANG_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Debian ships binaries stripped; the symbols are of no use to a user.
set(CPACK_STRIP_FILES ON)
# Settings that must differ from one generator to another.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_generator_options.cmake)

# The Depends field comes from the libraries the binary is linked with, as
# dpkg-shlibdeps finds them: it stays right however the program is linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program ${timbang_deb_manual} development)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME timbang)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION [[
console program in Malay that weighs its user
timbang asks for a weight, reads one number and answers with one of four
verdicts in Malay: light below 40, passable from 40, great from 70 and heavy
from 100. It then thanks the user, waits for one key from the terminal and
clears the screen. One run is one weighing; the exit status tells whether a
weight was read.]])

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME timbang-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [[
verdict rule of the timbang program, as a C++ library
The rule that timbang weighs by, for use in other programs: the verdict a
weight earns (light, passable, great or heavy) and the Malay line that
announces it. It holds the header <timbang/verdict.hpp>, a static library and
a CMake package: find_package(timbang) gives the target timbang::verdict.]])

include(CPack)

cpack_add_component_group(runtime)
cpack_add_component(program GROUP runtime)
cpack_add_component(${timbang_deb_manual} GROUP runtime)
cpack_add_component(development)
