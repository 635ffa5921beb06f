#!/bin/sh
# CI: two builds of the last commit give the same bytes. The commit is
# cloned twice, into directories of different names and depths, and each
# clone is built and packaged by tools/release.sh (without its tests), the
# second later, in another time zone and with another umask. Every artefact
# of dist/ (the packages, the zips, the page, its policy, the source archive
# and SHA256SUMS) and
# each program as built must be identical, compared with cmp; where they
# differ, diffoscope shows its first lines of the difference.
set -eu
cd "$(dirname "$0")/.."
work=$PWD/build-reproducible

# What the release builds with, and git and diffoscope for the check.
.ci/install.sh release web reproducible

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
# Each kind of artefact was made, and SHA256SUMS names each file beside it.
for kind in '*.deb' '*.rpm' '*.zip' '*.html' '*.csp' '*.tar.gz'; do
    # shellcheck disable=SC2086 # the pattern is to be expanded
    [ -n "$(cd "$first/out/dist" && ls $kind 2>/dev/null)" ] || { echo "no $kind was made" >&2; exit 1; }
done
(cd "$first/out/dist" && sha256sum --check --quiet SHA256SUMS &&
    [ "$(LC_ALL=C; printf '%s\n' * | grep -vx SHA256SUMS)" = "$(awk '{ print $2 }' SHA256SUMS)" ]) ||
    { echo "SHA256SUMS does not name each artefact of dist/ with its sum" >&2; exit 1; }
if [ "$differ" = 1 ]; then
    echo "two builds of $(git rev-parse --short HEAD) differ" >&2
    exit 1
fi
echo "two builds of $(git rev-parse --short HEAD) give the same bytes: $compared files"
