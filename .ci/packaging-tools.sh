#!/bin/sh
# CI: the tools the install, manual page and package tests need, as the
# README's prerequisites line lists them.
# dpkg-dev gives dpkg-shlibdeps, which CPack runs to compute the package's
# dependencies, and `file`, which CPack uses to find the binaries to give it;
# groff-base and man-db format and render the manual page; lintian checks
# the Debian packages, and rpm brings rpmbuild for the RPM packages.
set -eu
if command -v apt-get >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        dpkg-dev file binutils gzip groff-base man-db lintian rpm
fi
