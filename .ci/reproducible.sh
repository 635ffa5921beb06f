#!/bin/sh
# CI: two builds of the last commit give the same bytes. The commit is
# cloned twice, into directories of different names and depths, and each
# clone is built and packaged by tools/release.sh (without its tests), the
# second later, in another time zone and with another umask. Every artefact
# of dist/ (the packages, the two zips, the page and SHA256SUMS: 12 files) and each
# program as built must be identical, compared with cmp; where they differ,
# diffoscope shows its first lines of the difference.
set -eu
cd "$(dirname "$0")/.."
work=$PWD/build-reproducible

.ci/install.sh reproducible

rm -rf "$work"
first=$work/a
second=$work/second-build/of/timbang
git clone --quiet --no-hardlinks . "$first"
git clone --quiet --no-hardlinks . "$second"

(cd "$first" && tools/release.sh --no-tests "$first/out") 2>"$work/first.log" || { cat "$work/first.log" >&2; exit 1; }
(cd "$second" && umask 002 && TZ=Asia/Kuala_Lumpur tools/release.sh --no-tests "$second/out") 2>"$work/second.log" ||
    { cat "$work/second.log" >&2; exit 1; }

differ=0
compared=0
for file in $(cd "$first/out" && ls dist/* amd64/timbang arm64/timbang windows/timbang.exe dos/TIMBANG.COM); do
    compared=$((compared + 1))
    if cmp "$first/out/$file" "$second/out/$file"; then
        echo "same bytes: $file"
        continue
    fi
    differ=1
    if command -v diffoscope >/dev/null 2>&1; then
        diffoscope --no-progress "$first/out/$file" "$second/out/$file" 2>&1 | head -n 40 || true
    fi
done
# The second build must not have made more than the first, either.
[ "$(cd "$first/out/dist" && ls)" = "$(cd "$second/out/dist" && ls)" ] || {
    echo "the two builds made different artefacts" >&2
    differ=1
}
[ "$compared" -ge 16 ] || { echo "only $compared artefacts were made" >&2; exit 1; }
if [ "$differ" = 1 ]; then
    echo "two builds of $(git rev-parse --short HEAD) differ" >&2
    exit 1
fi
echo "two builds of $(git rev-parse --short HEAD) give the same bytes: $compared files"
