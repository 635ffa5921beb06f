# Cross build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows --toolchain cmake/toolchain-mingw-w64.cmake
# When wine is installed, the tests built here run through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triplet x86_64-w64-mingw32)
# The posix flavour: its libstdc++ has std::thread, which GoogleTest wants.
# GoogleTest's build enables C as well.
find_program(CMAKE_CXX_COMPILER NAMES ${triplet}-g++-posix ${triplet}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${triplet}-gcc-posix ${triplet}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthread linked in, so that the .exe runs
# alone, without MinGW's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Wine runs what is built, tests included, in a prefix of the build tree's
# own, so that it neither needs nor touches the user's ~/.wine. Its debug
# chatter would mix with the programs' standard error, and the Mono and Gecko
# installers it offers on a new prefix are of no use to console programs.
#
# Debian's wine has no preloader, which would keep the addresses that a
# Windows process needs free before anything else is mapped: with the
# address space randomised, about one run in 1,500 finds one of them taken
# and ends at once with status 1 ("failed to map the shared user data",
# unseen under WINEDEBUG=-all). setarch -R runs wine without randomisation.
find_program(TIMBANG_WINE wine)
find_program(TIMBANG_SETARCH setarch)
if(TIMBANG_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(no_randomisation)
    if(TIMBANG_SETARCH)
        set(no_randomisation ${TIMBANG_SETARCH} -R)
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
        ${no_randomisation} ${TIMBANG_WINE})
endif()
