#!/bin/sh
# CI for Windows: the program and its tests cross-built with MinGW-w64, and
# run under wine (see the README's section "Windows").
set -eu
cd "$(dirname "$0")/.."

export DEBIAN_FRONTEND=noninteractive
if command -v apt-get >/dev/null 2>&1; then
    apt-get install -y --no-install-recommends \
        wine wine64 g++-mingw-w64-x86-64-posix googletest
fi

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw-w64.cmake"
cmake --build build-windows
ctest --test-dir build-windows --output-on-failure </dev/null
