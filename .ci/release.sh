#!/bin/sh
# CI: the release, as tools/release.sh makes it: amd64, arm64 under qemu and
# Windows under wine, each built and tested, and every artefact in
# build-release/dist/ with SHA256SUMS. This is where CI builds and tests
# Windows.
set -eu
cd "$(dirname "$0")/.."

.ci/install.sh release
tools/release.sh
