#!/bin/sh
# Checks the DOS zip as tools/release.sh makes it, as its user gets it: the
# three files and nothing else, flat; README.TXT and LICENSE in CR LF, the
# licence the sources' own; and the program unpacked from it weighing in
# DOSBox with the bytes of the transcripts (tests/dos/redirected.bats).
#
#   tests/dos/check_zip.sh ZIP DOS_TOOLS
# DOS_TOOLS is the directory of SETSCR.COM, SCRREC.COM and MEMHOLE.COM, from the DOS
# build's tests (build-dos/tests/dos-tools).
set -eu
zip=$1 tools=$2
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "check_zip.sh: $*" >&2; failed=1; }

[ "$(zipinfo -1 "$zip" | LC_ALL=C sort | tr '\n' ' ')" = 'LICENSE README.TXT TIMBANG.COM ' ] ||
    fail "the zip holds: $(zipinfo -1 "$zip" | tr '\n' ' ')"
unzip -q "$zip" -d "$work/unpacked"

for text in README.TXT LICENSE; do
    # Every line ends in CR LF, the last one included.
    if [ "$(tr -d '\r' <"$work/unpacked/$text" | wc -l)" -ne "$(grep -c "$(printf '\r')\$" "$work/unpacked/$text")" ] ||
        [ "$(tail -c 2 "$work/unpacked/$text" | od -An -c | tr -d ' ')" != '\r\n' ]; then
        fail "$text: not all its lines end in CR LF"
    fi
done
tr -d '\r' <"$work/unpacked/LICENSE" | cmp -s - "$source/LICENSE" || fail "LICENSE is not the sources' licence"
version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$source/CMakeLists.txt" | head -n 1)
[ "$(head -n 1 "$work/unpacked/README.TXT" | tr -d '\r')" = "timbang $version for DOS" ] ||
    fail "README.TXT does not begin with the version $version"
! grep -q '@[A-Z]*@' "$work/unpacked/README.TXT" || fail "README.TXT has a placeholder left"

TIMBANG=$work/unpacked/TIMBANG.COM DOS_TOOLS=$tools bats "$source/tests/dos/redirected.bats" || failed=1
exit "$failed"
