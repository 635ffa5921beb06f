#!/bin/sh
# Checks the release's source archive as its user gets it: one folder,
# timbang-VERSION/, holding exactly the files of the commit it was made
# from, with their modes, every one dated at that commit, and the commit's
# date written into cmake/source_date_epoch.txt; then unpacked, away from
# any git history, it builds with the README's commands and the program
# built answers and weighs.
#
# Usage: check_source.sh ARCHIVE VERSION COMMIT WORK_DIR
#   ARCHIVE   timbang-VERSION.tar.gz
#   COMMIT    the commit it was made from, in the git repository of the
#             current directory
#   WORK_DIR  where it is unpacked and built; emptied first
set -u
archive=$1 version=$2 commit=$3 work=$4
failed=0
fail() {
    echo "$*" >&2
    failed=1
}

folder=timbang-$version
rm -rf "$work" && mkdir -p "$work" || exit 1

# The files, with their modes, as git holds them.
git ls-tree -r --format='%(objectmode) %(path)' "$commit" 2>/dev/null >"$work/git-files" ||
    git ls-tree -r "$commit" | awk '{ sub(/\t/, " "); print $1, $4 }' >"$work/git-files"
awk -v folder="$folder" '{ print ($1 == "100755" ? "-rwxr-xr-x" : "-rw-r--r--"), folder "/" $2 }' "$work/git-files" |
    LC_ALL=C sort >"$work/wanted"
tar -tvzf "$archive" --full-time >"$work/listing" || { fail "tar cannot read $archive"; exit 1; }
awk '$1 !~ /^d/ { print $1, $6 }' "$work/listing" | LC_ALL=C sort >"$work/held"
diff "$work/wanted" "$work/held" >&2 || fail "the archive's files above differ from those of $commit (-wanted, +held)"
awk '{ print $6 }' "$work/listing" | grep -v "^$folder/" >&2 && fail "entries above are outside $folder/"
awk '{ print $2 }' "$work/listing" | grep -vx 'root/root' >&2 && fail "entries above not owned by root/root"

# Every entry dated at the commit.
commit_time=$(git log -1 --format=%ct "$commit")
want_time=$(date -u -d "@$commit_time" '+%Y-%m-%d %H:%M:%S')
awk '{ print $4, $5 }' "$work/listing" | sort -u >"$work/times"
[ "$(cat "$work/times")" = "$want_time" ] || fail "the archive's entries are dated $(tr '\n' ' ' <"$work/times"), not $want_time"

# Unpacked: the commit's date in its file, the rest as git holds it.
tar -xzf "$archive" -C "$work" || { fail "tar cannot unpack $archive"; exit 1; }
[ "$(cat "$work/$folder/cmake/source_date_epoch.txt")" = "$commit_time" ] ||
    fail "cmake/source_date_epoch.txt holds '$(cat "$work/$folder/cmake/source_date_epoch.txt")', not $commit_time"
git show "$commit:LICENSE" | cmp -s - "$work/$folder/LICENSE" || fail "LICENSE differs from the commit's"

# Built with the README's commands, in a copy moved out of any git
# repository's tree (one that holds the build directory would lend it its
# history).
source=$(mktemp -d) || exit 1
trap 'rm -rf "$source"' EXIT
cp -R "$work/$folder" "$source/"
(cd "$source/$folder" && git rev-parse --git-dir >/dev/null 2>&1) && fail "the unpacked sources are inside a git repository"
if ! (cd "$source/$folder" && cmake -S . -B build && cmake --build build) >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log" >&2
    fail "the unpacked sources do not build with the README's commands"
    exit 1
fi
grep -q 'Neither SOURCE_DATE_EPOCH nor a git history' "$work/build.log" &&
    fail "the build of the unpacked sources found no date"
program=$source/$folder/build/timbang
"$program" --version | head -n 1 | grep -qx "timbang $version" || fail "the program built from the archive: --version"
[ "$(printf '65\n' | setsid -w "$program" 2>&1 | grep -a '^!!')" = '!! Keputusanya  Boleh tahan aa' ] ||
    fail "the program built from the archive does not weigh 65 as passable"

exit "$failed"
