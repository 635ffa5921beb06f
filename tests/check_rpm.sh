#!/bin/sh
# Makes the RPM package with cpack from a build tree, into a directory of
# the test's own, and checks it with rpm: the files of packaged_files.txt
# and nothing else, with their modes and owners, the licence marked as such,
# the header's fields (the licences of what the program carries, Packager,
# URL, no relocations), the changelog made from packaging/changelog and
# dated at the release, rpmlint's findings against those docs/packaging.md
# lists (skipped without rpmlint), and no library required that the
# program does not need. Exit status 77 (skipped, for CTest) when rpmbuild,
# or a tool the checks need, is missing.
#
# Usage: check_rpm.sh CPACK BUILD_DIR CONFIG WORK_DIR TABLE VERSION ARCH BINARY SOURCE_DIR
#   TABLE       packaged_files.txt
#   ARCH        the architecture packaged for, in RPM's names (x86_64, aarch64)
#   BINARY      the program as built, for the libraries it needs
#   SOURCE_DIR  the sources: packaging/changelog, packaging/rpmlint.toml and
#               docs/packaging.md
set -u
cpack=$1 build=$2 config=$3 work=$4 table=$5 version=$6 arch=$7 binary=$8 source=$9
# shellcheck source=packaging_common.sh
. "$(dirname "$0")/packaging_common.sh"

need_tools rpmbuild rpm readelf

rm -rf "$work" && mkdir -p "$work" || exit 1
if ! "$cpack" -G RPM --config "$build/CPackConfig.cmake" -C "$config" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi

needed=$(needed_libraries "$binary")
static_c_library=$(links_c_library "$binary")
package=timbang
rpm=$work/$package-$version-1.$arch.rpm
[ -f "$rpm" ] || { fail "not made: ${rpm##*/}"; ls "$work" >&2; exit 1; }
# The program's package alone: the verdict rule's header and library are
# installed from source only.
made=$(cd "$work" && ls ./*.rpm)
[ "$made" = "./${rpm##*/}" ] || fail "cpack made other packages than ${rpm##*/}: $made"

rpm -qip "$rpm" >"$work/info-$package" 2>&1 || { cat "$work/info-$package" >&2; fail "$package: rpm -qip failed"; exit 1; }
field() { sed -n "s/^$1 *: //p" "$work/info-$package"; }
[ "$(field Name)" = "$package" ] || fail "$package: Name is '$(field Name)'"
[ "$(field Version)" = "$version" ] || fail "$package: Version is '$(field Version)'"
[ "$(field Release)" = 1 ] || fail "$package: Release is '$(field Release)'"
[ "$(field Architecture)" = "$arch" ] || fail "$package: Architecture is '$(field Architecture)'"
# The program's licence, and the C library's where it is linked in.
licence=MIT
[ "$static_c_library" = 0 ] || licence='MIT AND LGPL-2.1-or-later'
[ "$(field License)" = "$licence" ] || fail "$package: License is '$(field License)', not '$licence'"
field Packager | grep -q '^[^<]*[^ <][^<]* <[^>]*@[^>]*>$' || fail "$package: Packager is not a name and an address: '$(field Packager)'"
field URL | grep -q '^https://[^ ]*$' || fail "$package: URL is '$(field URL)'"
prefixes=$(rpm -qp --qf '[%{PREFIXES} ]' "$rpm")
[ -z "$prefixes" ] || fail "$package: relocatable, with the prefixes $prefixes"
# A build host of no machine's (reproducible.cmake).
[ "$(field 'Build Host')" = reproducible ] || fail "$package: Build Host is '$(field 'Build Host')'"
summary=$(field Summary)
[ -n "$summary" ] && [ "${#summary}" -lt 80 ] || fail "$package: no summary, or a long one: '$summary'"
sed -n '/^Description :/,$p' "$work/info-$package" | grep -q 'timbang' || fail "$package: no description"
! grep -q 'built using CMake' "$work/info-$package" || fail "$package: CPack's stock description"

# The files, owned by root: directories aside, exactly the table's.
rpm -qlvp "$rpm" | awk '$1 !~ /^d/ { print $1, $3 "/" $4, $9 }' >"$work/contents-$package"
grep -v ' root/root /' "$work/contents-$package" >&2 && fail "$package: files above not owned by root"
awk '{ print $1, $3 }' "$work/contents-$package" >"$work/files-$package"
check_files rpm "$work/files-$package" "$package"
# Each licence file marked as a licence.
rpm -qLp "$rpm" | sort >"$work/licences"
awk '$2 ~ "^/usr/share/licenses/" { print $2 }' "$work/want-$package" | sort | cmp -s - "$work/licences" ||
    fail "$package: the licence files are not each marked as a licence (rpm -qLp: $(cat "$work/licences"))"

# The changelog: one entry for this release on top, by the Packager, dated
# as the build (SOURCE_DATE_EPOCH), with the changes of packaging/changelog.
rpm -qp --changelog "$rpm" >"$work/changelog"
build_day=$(LC_ALL=C date -u -d "$(field 'Build Date')" '+%a %b %d %Y') || build_day=unreadable
[ "$(head -n 1 "$work/changelog")" = "* $build_day $(field Packager) - $version-1" ] ||
    fail "$package: the changelog's first entry is '$(head -n 1 "$work/changelog")', not of $build_day by the Packager for $version-1"
awk 'NR > 1 && /^\* / { exit } /^- / { if (line != "") print line; line = substr($0, 3); next }
    /^  / { sub(/^ +/, ""); line = line " " $0 } END { if (line != "") print line }' "$work/changelog" >"$work/changes"
newest_changes "$source/packaging/changelog" | cmp -s - "$work/changes" ||
    fail "$package: the changelog's first entry does not hold the changes of packaging/changelog"

# rpmlint, with Fedora's settings where its defaults differ, finds exactly
# what docs/packaging.md lists, each with its reason there.
if command -v rpmlint >/dev/null 2>&1; then
    rpmlint -c "$source/packaging/rpmlint.toml" "$rpm" >"$work/rpmlint" 2>&1
    sed -n 's/^[^ ]*: \([EW]\): \([^ ]*\).*/\1: \2/p' "$work/rpmlint" | sort -u >"$work/rpmlint-found"
    # A program linked with the shared C library is not a static one.
    sed -n 's/^| `\([EW]: [a-z0-9-]*\)` |.*/\1/p' "$source/docs/packaging.md" |
        { if [ "$static_c_library" = 1 ]; then cat; else grep -vx 'E: statically-linked-binary'; fi; } |
        sort -u >"$work/rpmlint-listed"
    [ -s "$work/rpmlint-listed" ] || fail "docs/packaging.md lists no rpmlint finding"
    diff "$work/rpmlint-listed" "$work/rpmlint-found" >&2 ||
        { cat "$work/rpmlint" >&2; fail "$package: rpmlint's findings differ from docs/packaging.md's (-listed, +found)"; }
else
    echo "note: rpmlint is not installed; the packages were not linted" >&2
fi

# Required libraries: those the program needs, and no others.
required=$(rpm -qRp "$rpm" | sed -n 's/^\(lib[^(]*\.so[^(]*\)(.*/\1/p; s/^\(lib[^( ]*\.so[^( ]*\)$/\1/p' | sort -u)
[ "$required" = "$(printf '%s\n' "$needed" | sed '/^ld-linux/d' | sort -u)" ] ||
    fail "$package: requires libraries '$required', the program needs '$needed'"

exit "$failed"
