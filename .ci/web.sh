#!/bin/sh
# CI for the web page: the web preset built with Emscripten, its unit tests
# and pipe tests under Node, and the page in Chromium and Firefox (see the
# README's section "The web page").
set -eu
cd "$(dirname "$0")/.."

.ci/install.sh web

# puppeteer-core as pinned; it fetches no browser.
npm ci --ignore-scripts --no-audit --no-fund

cmake --preset web
cmake --build --preset web
ctest --preset web </dev/null
