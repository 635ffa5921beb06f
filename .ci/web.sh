#!/bin/sh
# CI for the web page: the web preset built with Emscripten, its unit tests
# and pipe tests under Node, and the page in Chromium and Firefox (see the
# README's section "The web page").
set -eu
cd "$(dirname "$0")/.."

export DEBIAN_FRONTEND=noninteractive
if command -v apt-get >/dev/null 2>&1; then
    apt-get install -y --no-install-recommends \
        emscripten esbuild googletest bats chromium firefox-esr
    # Node and npm, unless a Node is already there (npm comes with it).
    command -v node >/dev/null 2>&1 || apt-get install -y --no-install-recommends nodejs
    command -v npm >/dev/null 2>&1 || apt-get install -y --no-install-recommends npm
fi

# puppeteer-core as pinned; it fetches no browser.
npm ci --ignore-scripts --no-audit --no-fund

cmake --preset web
cmake --build --preset web
ctest --preset web </dev/null
