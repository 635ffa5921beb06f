# The DOS build: a .COM program for a 386 or later with a coprocessor, made
# by the host's own g++ and binutils in 16-bit mode (-m16), with no C library
# (src/dos/runtime holds the runtime and the few C headers libstdc++'s need):
#   cmake -S . -B build-dos --toolchain cmake/toolchain-dos.cmake
#   cmake --build build-dos        -> build-dos/TIMBANG.COM
# Neither gcc-multilib nor any 32-bit library is needed: nothing of the
# host's is linked in.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
# What the project's CMakeLists looks for to build the DOS platform.
set(TIMBANG_DOS ON)

find_program(CMAKE_CXX_COMPILER NAMES g++ REQUIRED)
# The compiler's checks compile only: a program of the host's kind cannot
# be linked without a C library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The include path: libstdc++'s own directories, this build's C headers
# (src/dos/runtime/include), then GCC's freestanding ones (stddef.h, stdint.h,
# float.h, limits.h). -nostdinc keeps the host's C library (/usr/include) and
# everything else off it. The C headers come after libstdc++'s top
# directory, whose <stdlib.h> and <math.h> look for the C library's after
# themselves, and before its target directory, whose glibc adaptations
# (os_defines.h, c++locale.h, gthr-default.h) they stand in for.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -m16 -xc++ -E -v /dev/null
    OUTPUT_QUIET ERROR_VARIABLE compiler_report)
string(REGEX MATCH "#include <...> search starts here:\n(.*)End of search list" search_list "${compiler_report}")
string(STRIP "${CMAKE_MATCH_1}" search_list)
string(REGEX REPLACE "[ \t]*\n[ \t]*" ";" search_list "${search_list}")
set(libstdcxx_directories "")
foreach(directory IN LISTS search_list)
    if(directory MATCHES "/c\\+\\+/[0-9]+")
        list(APPEND libstdcxx_directories ${directory})
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
    OUTPUT_VARIABLE gcc_directory OUTPUT_STRIP_TRAILING_WHITESPACE)
list(LENGTH libstdcxx_directories count)
if(count LESS 2 OR NOT EXISTS ${gcc_directory}/stddef.h)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER}: found no libstdc++ headers or no freestanding headers "
        "(libstdc++: ${libstdcxx_directories}; GCC: ${gcc_directory})")
endif()
list(POP_FRONT libstdcxx_directories libstdcxx_top)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    ${libstdcxx_top} ${CMAKE_CURRENT_LIST_DIR}/../src/dos/runtime/include ${libstdcxx_directories} ${gcc_directory})

# -march=i386: no instruction past the 386's (a 486's BSWAP, a Pentium Pro's
# CMOV), x87 arithmetic. No C library, no exceptions, no run-time type
# information, no unwind tables; no position independence (Debian's default),
# no stack protector or CET (whose run-time parts are the C library's). The
# stack keeps 4-byte alignment: nothing here needs 16, and no frame pointer
# (Debian's 32-bit default keeps one): a smaller program. The target is not
# Linux: libstdc++'s headers take no glibc path for it.
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -mtune=i386 -mpreferred-stack-boundary=2 -fomit-frame-pointer -ffreestanding -nostdinc \
-fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-threadsafe-statics \
-fno-pie -fno-stack-protector -fcf-protection=none -ffunction-sections -fdata-sections \
-U__linux__ -U__gnu_linux__ -Ulinux -U__unix__ -Uunix")
# The program's size is what counts on DOS: the release build is optimised
# for it. (An _INIT value would only come before CMake's own -O3.)
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "Flags of the DOS build's release build")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -no-pie -Wl,--gc-sections -Wl,--build-id=none")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
