#!/bin/sh
# Makes the RPM package with cpack from a build tree, into a directory of
# the test's own, and checks it with rpm: the files of packaged_files.txt
# and nothing else, with their modes and owners, the licence marked as such,
# the header's fields, and no library required that the program does not
# need. Exit status 77 (skipped, for CTest) when rpmbuild, or a tool the
# checks need, is missing.
#
# Usage: check_rpm.sh CPACK BUILD_DIR CONFIG WORK_DIR TABLE VERSION ARCH BINARY
#   TABLE   packaged_files.txt
#   ARCH    the architecture packaged for, in RPM's names (x86_64, aarch64)
#   BINARY  the program as built, for the libraries it needs
set -u
cpack=$1 build=$2 config=$3 work=$4 table=$5 version=$6 arch=$7 binary=$8
# shellcheck source=packaging_common.sh
. "$(dirname "$0")/packaging_common.sh"

need_tools rpmbuild rpm readelf

rm -rf "$work" && mkdir -p "$work" || exit 1
if ! "$cpack" -G RPM --config "$build/CPackConfig.cmake" -C "$config" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi

needed=$(needed_libraries "$binary")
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
[ "$(field License)" = MIT ] || fail "$package: License is '$(field License)'"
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
[ "$(rpm -qLp "$rpm")" = "/usr/share/licenses/$package/LICENSE" ] ||
    fail "$package: the licence is not marked as the licence (rpm -qLp: $(rpm -qLp "$rpm"))"

# Required libraries: those the program needs, and no others.
required=$(rpm -qRp "$rpm" | sed -n 's/^\(lib[^(]*\.so[^(]*\)(.*/\1/p; s/^\(lib[^( ]*\.so[^( ]*\)$/\1/p' | sort -u)
[ "$required" = "$(printf '%s\n' "$needed" | sed '/^ld-linux/d' | sort -u)" ] ||
    fail "$package: requires libraries '$required', the program needs '$needed'"

exit "$failed"
