#!/bin/sh
# CI: each fuzz target for a bounded time (TIMBANG_FUZZ_SECONDS, 60 by
# default), starting from the committed seeds. A finding fails CI; the input
# that caused it is kept as build-fuzz/findings/<target>-crash-<hash>.
set -eu
cd "$(dirname "$0")/.."
seconds=${TIMBANG_FUZZ_SECONDS:-60}

.ci/install.sh fuzz

cmake --preset fuzz && cmake --build --preset fuzz
# The seeds alone first: a quick regression run of everything once found.
ctest --preset fuzz </dev/null

mkdir -p build-fuzz/findings
for target in $(find build-fuzz/fuzz -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort); do
    name=$(basename "$target")
    # New inputs go to a scratch corpus, so the committed seeds stay as they are.
    scratch=build-fuzz/corpus/$name
    mkdir -p "$scratch"
    log=build-fuzz/$name.log
    echo "fuzzing $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/findings/$name-" -print_final_stats=1 \
        "$scratch" "fuzz/corpus/$name" >"$log" 2>&1 </dev/null; then
        tail -n 60 "$log"
        echo "$name: a finding, kept in build-fuzz/findings" >&2
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
done
