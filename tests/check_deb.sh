#!/bin/sh
# Makes the Debian packages with cpack from a build tree, into a directory of
# the test's own, and checks what they hold: the program and its compressed
# manual page in timbang, the verdict rule's files in timbang-dev, nothing
# else in either, and control fields as Debian wants them. Exit status 77
# (skipped, for CTest) when a tool that making or reading them needs is
# missing.
#
# Usage: check_deb.sh CPACK BUILD_DIR CONFIG WORK_DIR PAGE
#   PAGE  the manual page as the build made it; the package holds it compressed
set -u
cpack=$1 build=$2 config=$3 work=$4 page=$5

for tool in dpkg dpkg-deb dpkg-shlibdeps file readelf gzip; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed" >&2
        exit 77
    fi
done

rm -rf "$work" && mkdir -p "$work" || exit 1
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -C "$config" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi

failed=0
fail() {
    echo "$*" >&2
    failed=1
}

arch=$(dpkg --print-architecture)
runtime=$work/timbang_1.0.0-1_${arch}.deb
dev=$work/timbang-dev_1.0.0-1_${arch}.deb
for deb in "$runtime" "$dev"; do
    [ -f "$deb" ] || { fail "not made: ${deb##*/}"; ls "$work" >&2; exit 1; }
done

# Fields common to both packages.
for deb in "$runtime" "$dev"; do
    name=${deb##*/}
    [ "$(dpkg-deb -f "$deb" Version)" = 1.0.0-1 ] || fail "$name: Version is not 1.0.0-1"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$name: Architecture is not $arch"
    dpkg-deb -f "$deb" Maintainer | grep -q '^[^<]*[^ <][^<]* <[^>]*@[^>]*>$' ||
        fail "$name: Maintainer is not a name and an address"
    # A summary of its own, below 80 characters, and an extended description;
    # not CPack's stock "built using CMake".
    dpkg-deb -f "$deb" Description >"$work/description"
    summary=$(head -n 1 "$work/description")
    [ -n "$summary" ] && [ "${#summary}" -lt 80 ] || fail "$name: no summary line, or a long one: '$summary'"
    [ "$(wc -l <"$work/description")" -ge 2 ] || fail "$name: no extended description"
    ! grep -q 'built using CMake' "$work/description" || fail "$name: CPack's stock description"
done
[ "$(dpkg-deb -f "$runtime" Package)" = timbang ] || fail "timbang: wrong Package field"
[ "$(dpkg-deb -f "$dev" Package)" = timbang-dev ] || fail "timbang-dev: wrong Package field"
[ "$(dpkg-deb -f "$runtime" Section)" = utils ] || fail "timbang: Section is not utils"
[ "$(dpkg-deb -f "$dev" Section)" = libdevel ] || fail "timbang-dev: Section is not libdevel"
[ "$(dpkg-deb -f "$runtime" Description | head -n 1)" != "$(dpkg-deb -f "$dev" Description | head -n 1)" ] ||
    fail "both packages have the same summary"

# The files each package holds, with their modes and owners: exactly these.
listing() {
    dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort
}
cat >"$work/want-runtime" <<'LIST'
-rw-r--r-- root/root ./usr/share/man/man1/timbang.1.gz
-rwxr-xr-x root/root ./usr/bin/timbang
LIST
cat >"$work/want-dev" <<'LIST'
-rw-r--r-- root/root ./usr/include/timbang/verdict.hpp
-rw-r--r-- root/root ./usr/lib/cmake/timbang/timbangConfig.cmake
-rw-r--r-- root/root ./usr/lib/cmake/timbang/timbangConfigVersion.cmake
-rw-r--r-- root/root ./usr/lib/cmake/timbang/timbangTargets.cmake
-rw-r--r-- root/root ./usr/lib/libtimbang_verdict.a
LIST
listing "$runtime" >"$work/runtime"
listing "$dev" | grep -v '/timbangTargets-[a-z]*\.cmake$' >"$work/dev"
diff "$work/want-runtime" "$work/runtime" >&2 || fail "timbang: the files above differ (-wanted, +held)"
diff "$work/want-dev" "$work/dev" >&2 || fail "timbang-dev: the files above differ (-wanted, +held)"

mkdir "$work/root"
dpkg-deb -x "$runtime" "$work/root"
binary=$work/root/usr/bin/timbang

# The manual page is the current one, compressed.
gzip -dc "$work/root/usr/share/man/man1/timbang.1.gz" | cmp -s - "$page" ||
    fail "timbang: the manual page is not $page"

# Debian ships binaries stripped.
file "$binary" | grep -q ', stripped' || fail "timbang: the program is not stripped"

# Depends comes from the libraries the binary needs, however it is linked:
# the C library always, the C++ library only when it is not linked in.
depends=$(dpkg-deb -f "$runtime" Depends)
depends_names=$(printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//')
needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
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
