# Cross build for 64-bit ARM Linux (a Raspberry Pi, an ARM server) with
# Debian's g++-aarch64-linux-gnu:
#   cmake -S . -B build-arm64 --toolchain cmake/toolchain-aarch64-linux-gnu.cmake
# When qemu-aarch64 is installed (Debian: qemu-user), the tests built here
# run through it. The program is linked statically, as on amd64
# (static_runtime.cmake), and `cpack -G DEB` makes arm64 packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(triplet aarch64-linux-gnu)
find_program(CMAKE_CXX_COMPILER NAMES ${triplet}-g++ REQUIRED)
# GoogleTest's build enables C as well: looked for beside the C++ compiler.
get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
find_program(CMAKE_C_COMPILER NAMES ${triplet}-gcc HINTS ${compiler_dir} REQUIRED)

# Appended to, so that a project can add the root of an install of its own.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu runs what is built, tests included. A test program linked
# dynamically finds the ARM C library under the cross toolchain's root.
find_program(TIMBANG_QEMU_AARCH64 qemu-aarch64)
if(TIMBANG_QEMU_AARCH64 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TIMBANG_QEMU_AARCH64} -L /usr/${triplet})
endif()
