#!/bin/sh
# CI: the release, as tools/release.sh makes it: amd64, arm64 under qemu and
# Windows under wine, each built and tested, and every artefact in
# build-release/dist/ with SHA256SUMS. The Windows build and its tests run
# here (.ci/windows.sh does the same for a Windows build alone).
set -eu
cd "$(dirname "$0")/.."

export DEBIAN_FRONTEND=noninteractive
if command -v apt-get >/dev/null 2>&1; then
    # googletest: its sources, built by each cross compiler; unzip for the
    # zip's test.
    apt-get install -y --no-install-recommends \
        g++-aarch64-linux-gnu qemu-user \
        wine wine64 g++-mingw-w64-x86-64-posix googletest unzip
fi

tools/release.sh
