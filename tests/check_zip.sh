#!/bin/sh
# Makes the Windows zip with cpack from a MinGW-w64 build tree, into a
# directory of the test's own, and checks it: the files of
# packaged_files.txt in one folder and nothing else, its README and the
# licence as in the sources, and the program in it answering --version and
# /? and weighing (through the emulator, wine). Exit status 77 (skipped, for
# CTest) when zipinfo or unzip is missing.
#
# Usage: check_zip.sh CPACK BUILD_DIR CONFIG WORK_DIR TABLE VERSION SOURCE_DIR [EMULATOR...]
set -u
cpack=$1 build=$2 config=$3 work=$4 table=$5 version=$6 source=$7
shift 7
# shellcheck source=packaging_common.sh
. "$(dirname "$0")/packaging_common.sh"

need_tools zipinfo unzip

rm -rf "$work" && mkdir -p "$work" || exit 1
if ! "$cpack" -G ZIP --config "$build/CPackConfig.cmake" -C "$config" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
folder=timbang-$version-windows-x86_64
zip=$work/$folder.zip
[ -f "$zip" ] || { fail "not made: ${zip##*/}"; ls "$work" >&2; exit 1; }

zipinfo "$zip" | awk '$1 ~ /^-/ { print $1, $NF }' >"$work/files-windows"
check_files zip "$work/files-windows" windows

unzip -q "$zip" -d "$work/unpacked" || fail "unzip failed"
readme=$work/unpacked/$folder/README.txt
# Its own README: the source's with the version filled in, every line ended
# by CR LF.
sed "s/@PROJECT_VERSION@/$version/" "$source/packaging/README-windows.txt" >"$work/readme-expected"
tr -d '\r' <"$readme" | cmp - "$work/readme-expected" || fail "README.txt differs from packaging/README-windows.txt"
[ "$(grep -c "$(printf '\r')\$" "$readme")" = "$(wc -l <"$work/readme-expected")" ] ||
    fail "README.txt has a line not ended by CR LF"
cmp "$source/LICENSE" "$work/unpacked/$folder/LICENSE.txt" || fail "LICENSE.txt differs from the sources' LICENSE"

exe=$work/unpacked/$folder/timbang.exe
"$@" "$exe" --version | tr -d '\r' | head -n 1 | grep -qx "timbang $version" || fail "timbang.exe --version"
# /? answers with the help, which names the README beside the program.
"$@" "$exe" '/?' </dev/null | tr -d '\r' | grep -qF 'Panduan penuh: README.txt.' ||
    fail "timbang.exe /? does not give the help that names README.txt"
[ "$(printf '65\r\n' | "$@" "$exe" 2>&1 | tr -d '\r' | grep -a '^!!')" = '!! Keputusanya  Boleh tahan aa' ] ||
    fail "timbang.exe from the zip does not weigh 65 as passable"

exit "$failed"
