#!/bin/sh
# CI: the release, as tools/release.sh makes it: amd64, arm64 under qemu,
# Windows under wine, DOS in DOSBox and the web page in Chromium and Firefox,
# each built and tested, and every artefact in build-release/dist/ with
# SHA256SUMS. This is where CI builds and tests Windows and DOS.
set -eu
cd "$(dirname "$0")/.."

.ci/install.sh release dos web
# puppeteer-core as pinned, for the page's browser tests; it fetches no browser.
npm ci --ignore-scripts --no-audit --no-fund

tools/release.sh
