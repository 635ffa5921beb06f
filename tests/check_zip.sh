#!/bin/sh
# Makes the Windows zip with cpack from a MinGW-w64 build tree, into a
# directory of the test's own, and checks it: the files of
# packaged_files.txt in one folder and nothing else, its README and the
# licence as in the sources, every text in CR LF, the program's version
# resource and manifest (read back with windres; skipped without it), and
# the program in it answering --version and /? and weighing (through the
# emulator, wine). Exit status 77 (skipped, for CTest) when zipinfo or unzip
# is missing.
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
tr -d '\r' <"$work/unpacked/$folder/LICENSE.txt" | cmp - "$source/LICENSE" || fail "LICENSE.txt differs from the sources' LICENSE"
# Every text, each line ended by CR LF, as Notepad and every Windows editor
# show them.
for text in "$work/unpacked/$folder"/*.txt; do
    [ "$(grep -c "$(printf '\r')\$" "$text")" = "$(wc -l <"$text")" ] && [ "$(tail -c 1 "$text")" = "" ] ||
        fail "${text##*/} has a line not ended by CR LF"
done

exe=$work/unpacked/$folder/timbang.exe
# The version resource, with the version and the copyright line that
# --version prints, and the manifest: run as its user, for Windows 7 to 11.
windres=$(command -v x86_64-w64-mingw32-windres || command -v windres)
if [ -n "$windres" ]; then
    "$windres" -i "$exe" -O rc >"$work/resources.rc" 2>"$work/windres.log" || { cat "$work/windres.log" >&2; fail "windres cannot read timbang.exe's resources"; }
    value() { sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"\$/\1/p" "$work/resources.rc"; }
    numbers=$(echo "$version" | tr . ,)
    grep -qx " FILEVERSION ${numbers%%,*}, $(echo "${numbers#*,}" | sed 's/,/, /'), 0" "$work/resources.rc" ||
        fail "timbang.exe's FILEVERSION is not $version.0"
    [ "$(value FileVersion)" = "$version" ] && [ "$(value ProductVersion)" = "$version" ] ||
        fail "timbang.exe's FileVersion or ProductVersion is not $version"
    [ "$(value ProductName)" = timbang ] && [ "$(value OriginalFilename)" = timbang.exe ] ||
        fail "timbang.exe's ProductName or OriginalFilename"
    copyright=$(value LegalCopyright)
    "$@" "$exe" --version | tr -d '\r' | grep -q "^\(.* \)\{0,1\}$copyright\$" && [ -n "$copyright" ] ||
        fail "timbang.exe's LegalCopyright '$copyright' is not the line --version prints"
    grep -q '<requestedExecutionLevel level=""asInvoker"" uiAccess=""false""/>' "$work/resources.rc" ||
        fail "timbang.exe's manifest does not run it as its user (asInvoker)"
    for id in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
        1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
        grep -q "<supportedOS Id=\"\"{$id}\"\"/>" "$work/resources.rc" || fail "timbang.exe's manifest lacks the supportedOS $id"
    done
else
    echo "note: windres is not installed; the version resource was not read" >&2
fi

"$@" "$exe" --version | tr -d '\r' | head -n 1 | grep -qx "timbang $version" || fail "timbang.exe --version"
# /? answers with the help, which names the README beside the program.
"$@" "$exe" '/?' </dev/null | tr -d '\r' | grep -qF 'Panduan penuh: README.txt.' ||
    fail "timbang.exe /? does not give the help that names README.txt"
[ "$(printf '65\r\n' | "$@" "$exe" 2>&1 | tr -d '\r' | grep -a '^!!')" = '!! Keputusanya  Boleh tahan aa' ] ||
    fail "timbang.exe from the zip does not weigh 65 as passable"

exit "$failed"
