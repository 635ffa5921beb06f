# The web build with Debian's emscripten package (the web preset of
# CMakePresets.json, and tools/release.sh, take it from here):
#   cmake -S . -B build-web --toolchain cmake/toolchain-emscripten.cmake
# Emscripten's own toolchain file, where Debian installs it, does the rest.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# At the link, Emscripten's tools run under Node and require Debian's acorn,
# which a Node other than Debian's does not look for in /usr/share/nodejs:
# each link is run with it on NODE_PATH, for every way of building.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
