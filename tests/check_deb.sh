#!/bin/sh
# Makes the Debian package with cpack from a build tree, into a directory of
# the test's own, and checks what it holds: the files of packaged_files.txt
# and nothing else, control fields as Debian wants them (Built-Using for
# the C library linked in), the copyright file with each licence, the
# changelog made from packaging/changelog and dated at the release, lintian's verdict (no error and no warning; skipped without
# lintian), and then installs it with dpkg into a root of the test's own,
# weighs with what it installed, and reads its manual page with man. Exit status 77 (skipped, for CTest) when a tool that making
# or reading them needs is missing.
#
# Usage: check_deb.sh CPACK BUILD_DIR CONFIG WORK_DIR PAGE TABLE VERSION SOURCE_DIR ARCH [EMULATOR...]
#   PAGE        the manual page as the build made it; the package holds it compressed
#   TABLE       packaged_files.txt
#   SOURCE_DIR  the sources: LICENSE, whose copyright line and text the
#               copyright file must carry, and packaging/changelog
#   ARCH      the architecture packaged for; empty: the build machine's
#   EMULATOR  what runs the packaged program, for a cross build
set -u
cpack=$1 build=$2 config=$3 work=$4 page=$5 table=$6 version=$7 source=$8 arch=$9
shift 9
licence=$source/LICENSE
# shellcheck source=packaging_common.sh
. "$(dirname "$0")/packaging_common.sh"

need_tools dpkg dpkg-deb dpkg-shlibdeps file readelf gzip
[ -n "$arch" ] || arch=$(dpkg --print-architecture)

rm -rf "$work" && mkdir -p "$work" || exit 1
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -C "$config" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi

deb=$work/timbang_${version}-1_${arch}.deb
[ -f "$deb" ] || { fail "not made: ${deb##*/}"; ls "$work" >&2; exit 1; }
# The program's package alone: the verdict rule's header and library are
# installed from source only.
made=$(cd "$work" && ls ./*.deb)
[ "$made" = "./${deb##*/}" ] || fail "cpack made other packages than ${deb##*/}: $made"

# The control fields.
[ "$(dpkg-deb -f "$deb" Package)" = timbang ] || fail "wrong Package field"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "Version is not $version-1"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "Architecture is not $arch"
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail "Section is not utils"
dpkg-deb -f "$deb" Maintainer | grep -q '^[^<]*[^ <][^<]* <[^>]*@[^>]*>$' ||
    fail "Maintainer is not a name and an address"
# A summary of its own, below 80 characters, and an extended description;
# not CPack's stock "built using CMake".
dpkg-deb -f "$deb" Description >"$work/description"
summary=$(head -n 1 "$work/description")
[ -n "$summary" ] && [ "${#summary}" -lt 80 ] || fail "no summary line, or a long one: '$summary'"
[ "$(wc -l <"$work/description")" -ge 2 ] || fail "no extended description"
! grep -q 'built using CMake' "$work/description" || fail "CPack's stock description"

# The files the package holds, with their modes and owners.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' >"$work/contents"
grep -v ' root/root \./' "$work/contents" >&2 && fail "files above not owned by root, or not under ./"
sed 's| root/root \./| /|' "$work/contents" >"$work/files"
check_files deb "$work/files" timbang

# The copyright file in the machine-readable format, with the copyright line
# and the licence in full as LICENSE has them; the changelog compressed
# without a name or time, and naming this version.
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
doc=$work/unpacked/usr/share/doc/timbang
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
holders=$(sed -n 's/^Copyright (c) //p' "$licence")
grep -qxF "Copyright: $holders" "$doc/copyright" || fail "the copyright file lacks LICENSE's line: Copyright: $holders"
grep -qx 'License: Expat' "$doc/copyright" || fail "no Expat (MIT) licence in the copyright file"
# The licence's text is in its stand-alone paragraph, which opens with it.
awk 'previous == "" && /^License: Expat$/ { on = 1; next }
    { previous = $0 }
    on && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next }
    on { exit }' "$doc/copyright" >"$work/licence"
sed '1,/^Copyright (c)/d' "$licence" | sed '1{/^$/d}' | cmp -s - "$work/licence" ||
    fail "the Expat licence in the copyright file is not the text of $licence"
grep -qx 'License: Apache-2.0' "$doc/copyright" || fail "the corpus's Apache-2.0 licence is not named"

# The C library linked in: Built-Using names the source package of a libc.a
# that dpkg knows (the compiler's), and the copyright file says so and gives
# the library's licence. A program linked with the shared library has none.
binary_in_package=$work/unpacked/usr/bin/timbang
static_c_library=$(links_c_library "$binary_in_package")
built_using=$(dpkg-deb -f "$deb" Built-Using)
if [ "$static_c_library" = 1 ]; then
    archives=$(dpkg-query -S '*/libc.a' 2>/dev/null | sed -n 's/^\([^:, ]*\)\(:[^:, ]*\)\{0,1\}: .*/\1\2/p')
    # shellcheck disable=SC2086 # one package a word
    [ -n "$archives" ] && dpkg-query -W -f '${source:Package} (= ${source:Version})\n' $archives |
        grep -qxF "$built_using" ||
        fail "Built-Using is '$built_using', not the source of a libc.a (${archives:-none known to dpkg})"
    grep -qF " (Built-Using: $built_using)" "$doc/copyright" ||
        fail "the copyright file does not name the C library linked in"
    grep -qx 'License: Expat and LGPL-2.1+' "$doc/copyright" ||
        fail "the copyright file's header does not give the licences of the program as packaged"
    sed -n '/^License: LGPL-2.1+$/,/^$/p' "$doc/copyright" | grep -q '/usr/share/common-licenses/LGPL-2.1' ||
        fail "the copyright file lacks the LGPL-2.1+ paragraph"
else
    [ -z "$built_using" ] || fail "Built-Using '$built_using' for a program linked with the shared C library"
    ! grep -q 'LGPL' "$doc/copyright" || fail "the LGPL named for a program linked with the shared C library"
fi
[ "$(od -An -tx1 -j3 -N5 "$doc/changelog.Debian.gz" | tr -d ' ')" = 0000000000 ] ||
    fail "changelog.Debian.gz keeps a name or a time (gzip -n)"
# The changelog's newest entry: this version's, with the changes of
# packaging/changelog, signed by the Maintainer and dated as the package's
# files are, at the release.
gzip -dc "$doc/changelog.Debian.gz" >"$work/changelog"
head -n 1 "$work/changelog" | grep -qx "timbang ($version-1) unstable; urgency=medium" ||
    fail "the changelog's first entry is not for $version-1"
awk 'NR > 1 && /^ -- / { exit } /^  \* / { if (line != "") print line; line = substr($0, 5); next }
    /^    / { sub(/^ +/, ""); line = line " " $0 } END { if (line != "") print line }' "$work/changelog" >"$work/changes"
newest_changes "$source/packaging/changelog" | cmp -s - "$work/changes" ||
    fail "the changelog's first entry does not hold the changes of packaging/changelog"
trailer=$(grep -m 1 '^ -- ' "$work/changelog")
[ "${trailer%  *}" = " -- $(dpkg-deb -f "$deb" Maintainer)" ] || fail "the changelog's entry is not signed by the Maintainer: $trailer"
entry_time=$(date -u -d "${trailer##*  }" '+%Y-%m-%d %H:%M') || entry_time=unreadable
program_time=$(dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/timbang" { print $4, $5 }')
[ "$entry_time" = "$program_time" ] ||
    fail "the changelog's entry is dated ${trailer##*  }, the package's files $program_time"

# lintian: no error and no warning; the tags that cannot be mended are
# overridden in the package, each with its reason (debian_package.cmake).
if command -v lintian >/dev/null 2>&1; then
    if ! lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 ||
        grep -q '^[EW]: ' "$work/lintian"; then
        cat "$work/lintian" >&2
        fail "lintian reports the above"
    fi
else
    echo "note: lintian is not installed; the packages were not linted" >&2
fi

# Installed as a user installs it, into a root of the test's own.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" && : >"$root/var/lib/dpkg/status" || exit 1
# --force-depends: the root holds no C library, for a program linked to one.
force=--force-depends
# A cross build's package is for another machine; the emulator runs it here.
[ "$arch" = "$(dpkg --print-architecture)" ] || force=$force,architecture
if ! dpkg --root="$root" --force-not-root "$force" --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1; then
    cat "$work/dpkg.log" >&2
    fail "timbang: dpkg -i failed"
fi
binary=$root/usr/bin/timbang

# The manual page is the current one, compressed, and man finds it.
gzip -dc "$root/usr/share/man/man1/timbang.1.gz" | cmp -s - "$page" ||
    fail "timbang: the manual page is not $page"
if command -v man >/dev/null 2>&1; then
    MANPATH=$root/usr/share/man MANWIDTH=80 man timbang 2>&1 | grep -q '^TIMBANG(1)' ||
        fail "timbang: man timbang does not show the installed page"
fi

# The installed program answers and weighs.
"$@" "$binary" --version | head -n 1 | grep -qx "timbang $version" || fail "timbang: --version of the installed program"
[ "$(printf '65\n' | setsid -w "$@" "$binary" 2>&1 | grep -a '^!!')" = '!! Keputusanya  Boleh tahan aa' ] ||
    fail "timbang: the installed program does not weigh 65 as passable"

# Debian ships binaries stripped.
file "$binary" | grep -q ', stripped' || fail "timbang: the program is not stripped"

# Depends comes from the libraries the binary needs, however it is linked:
# the C library always, the C++ library only when it is not linked in.
depends=$(dpkg-deb -f "$deb" Depends)
depends_names=$(printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//')
needed=$(needed_libraries "$binary")
for pair in libc.so.6:libc6 libstdc++.so.6:libstdc++6 libgcc_s.so.1:libgcc-s1; do
    library=${pair%%:*} package=${pair#*:}
    if printf '%s\n' "$needed" | grep -qFx "$library"; then
        printf '%s\n' "$depends_names" | grep -qFx "$package" ||
            fail "timbang: needs $library, but Depends ('$depends') lacks $package"
    else
        ! printf '%s\n' "$depends_names" | grep -qFx "$package" ||
            fail "timbang: Depends ('$depends') lists $package, but the program does not need $library"
    fi
done

exit "$failed"
