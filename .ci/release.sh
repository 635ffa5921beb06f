#!/bin/sh
# CI: the release, as tools/release.sh makes it: amd64, arm64 under qemu,
# Windows under wine and the web page in Chromium and Firefox, each built and
# tested, and every artefact in build-release/dist/ with SHA256SUMS. The
# Windows build and its tests run here (.ci/windows.sh does the same for a
# Windows build alone).
set -eu
cd "$(dirname "$0")/.."

export DEBIAN_FRONTEND=noninteractive
if command -v apt-get >/dev/null 2>&1; then
    # googletest: its sources, built by each cross compiler; unzip for the
    # zip's test.
    apt-get install -y --no-install-recommends \
        g++-aarch64-linux-gnu qemu-user \
        wine wine64 g++-mingw-w64-x86-64-posix googletest unzip \
        emscripten esbuild chromium firefox-esr
    # Node and npm, unless a Node is already there (npm comes with it).
    command -v node >/dev/null 2>&1 || apt-get install -y --no-install-recommends nodejs
    command -v npm >/dev/null 2>&1 || apt-get install -y --no-install-recommends npm
fi

# puppeteer-core as pinned, for the page's browser tests; it fetches no browser.
npm ci --ignore-scripts --no-audit --no-fund

tools/release.sh
