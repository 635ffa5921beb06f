#!/bin/sh
# CI: the release, as tools/release.sh makes it: amd64, arm64 under qemu,
# Windows under wine and the web page in Chromium and Firefox, each built and
# tested, and every artefact in build-release/dist/ with SHA256SUMS. This is
# where CI builds and tests Windows.
set -eu
cd "$(dirname "$0")/.."

.ci/install.sh release web
# puppeteer-core as pinned, for the page's browser tests; it fetches no browser.
npm ci --ignore-scripts --no-audit --no-fund

tools/release.sh
