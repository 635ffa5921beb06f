#!/bin/sh
# CI: installs the Debian packages that parts of CI need beyond the Quick
# start's prerequisites, which .ci/run installs with the README's own line.
# Each part's packages are listed once, below; what is installed already is
# left alone, so that a part runs without root where nothing is missing.
# Nothing is done where there is no apt-get.
#
#   .ci/install.sh PART...
set -eu

# The packages of one part, one line each.
packages() {
    case $1 in
    # libclang-rt-14-dev holds libFuzzer and the sanitizer runtimes.
    fuzz) echo clang libclang-rt-14-dev ;;
    # The cross compilers and what runs their builds' tests; googletest's
    # sources, built by each cross compiler; unzip for the zip's test, zip
    # for the DOS zip. (rpmlint, which the RPM test runs, is on the Quick
    # start's line.)
    release) echo g++-aarch64-linux-gnu qemu-user wine wine64 g++-mingw-w64-x86-64-posix googletest unzip zip ;;
    # The checks of the sources themselves (.ci/lint.sh).
    lint) echo shellcheck clang-format ;;
    # git clones the commit that is built twice.
    reproducible) echo git diffoscope-minimal ;;
    # The DOS build's tests: DOSBox, headless or in a virtual X display with
    # keys typed by xdotool, driven by bats.
    dos) echo dosbox xvfb xdotool bats ;;
    # Emscripten brings Node; npm, unless one came with another Node; esbuild
    # bundles the page's scripts. The browsers for the page's tests; WebKit's through its WebDriver, in a
    # virtual X display, where xdotool gives its window the focus, holds keys
    # down and types the browser's own keys.
    web)
        echo emscripten esbuild googletest bats chromium firefox-esr webkit2gtk-driver xvfb xauth xdotool
        command -v npm >/dev/null 2>&1 || echo npm
        ;;
    *) return 1 ;;
    esac
}

command -v apt-get >/dev/null 2>&1 || exit 0
missing=
for part in "$@"; do
    list=$(packages "$part") || { echo "install.sh: no part called $part" >&2; exit 2; }
    for package in $list; do
        if ! dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -qx 'install ok installed'; then
            missing="$missing $package"
        fi
    done
done
[ -n "$missing" ] || exit 0
# shellcheck disable=SC2086 # one word per package
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
