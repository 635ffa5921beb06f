#!/bin/sh
# CI: the whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; the first finding fails it.
set -eu
cd "$(dirname "$0")/.."

cmake --preset asan && cmake --build --preset asan && ctest --preset asan </dev/null
