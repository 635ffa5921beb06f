#!/bin/sh
# Runs one bats file; reports the test skipped (77, for CTest) when bats, or a
# tool the file names with --needs, is missing, so that it never passes unseen.
while [ "$1" = --needs ]; do
    if ! command -v "$2" >/dev/null 2>&1; then
        echo "skipped: $2 is not installed" >&2
        exit 77
    fi
    shift 2
done
if ! command -v bats >/dev/null 2>&1; then
    echo "skipped: bats is not installed" >&2
    exit 77
fi
exec bats "$@"
