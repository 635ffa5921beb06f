#!/bin/sh
# CI for the web page: the web preset built with Emscripten, its unit tests
# and pipe tests under Node, and the page in Chromium, Firefox and WebKit (see
# docs/web.md).
set -eu
cd "$(dirname "$0")/.."

.ci/install.sh web

# puppeteer-core and axe-core as pinned; nothing fetches a browser.
npm ci --ignore-scripts --no-audit --no-fund

cmake --preset web
cmake --build --preset web
ctest --preset web </dev/null
