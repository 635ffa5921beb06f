#!/bin/sh
# CI: the release, as tools/release.sh makes it: amd64, arm64 under qemu,
# Windows under wine, DOS in DOSBox and the web page under Node and in
# Chromium, Firefox and WebKit, each built and tested, and every artefact in
# build-release/dist/ with SHA256SUMS. This is where CI builds and tests
# Windows, arm64, DOS and the page.
set -eu
cd "$(dirname "$0")/.."

.ci/install.sh release dos web
# puppeteer-core and axe-core as pinned, for the page's browser tests;
# nothing fetches a browser.
npm ci --ignore-scripts --no-audit --no-fund

tools/release.sh
