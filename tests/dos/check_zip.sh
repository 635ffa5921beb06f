#!/bin/sh
# Checks the DOS zip as tools/release.sh makes it, as its user gets it: the
# four files and nothing else, flat; README.TXT, USAGE.TXT and LICENSE in CR
# LF, each whole on a 25-row screen, the licence the sources' own; the files
# that the README and the help send the user to in the zip; and the program
# unpacked from it weighing and answering in DOSBox with the bytes of the
# transcripts (tests/dos/redirected.bats).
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

[ "$(zipinfo -1 "$zip" | LC_ALL=C sort | tr '\n' ' ')" = 'LICENSE README.TXT TIMBANG.COM USAGE.TXT ' ] ||
    fail "the zip holds: $(zipinfo -1 "$zip" | tr '\n' ' ')"
unzip -q "$zip" -d "$work/unpacked"

for text in README.TXT USAGE.TXT LICENSE; do
    # Every line ends in CR LF, the last one included.
    if [ "$(tr -d '\r' <"$work/unpacked/$text" | wc -l)" -ne "$(grep -c "$(printf '\r')\$" "$work/unpacked/$text")" ] ||
        [ "$(tail -c 2 "$work/unpacked/$text" | od -An -c | tr -d ' ')" != '\r\n' ]; then
        fail "$text: not all its lines end in CR LF"
    fi
    # TYPE shows it whole on a 25-row screen, above the empty line and the
    # prompt that follow it (DOSBox has no MORE): at most 23 lines, none of
    # them wrapped at the 80th column.
    lines=$(tr -d '\r' <"$work/unpacked/$text" | wc -l)
    [ "$lines" -le 23 ] || fail "$text: $lines lines, more than a 25-row screen shows under TYPE"
    wide=$(tr -d '\r' <"$work/unpacked/$text" | awk 'length > 79 { print NR }' | tr '\n' ' ')
    [ -z "$wide" ] || fail "$text: lines wider than 79 columns: $wide"
done
# Where the user is sent: the README to USAGE.TXT, the help (as the
# transcript has it) to a file of the zip.
grep -q 'USAGE\.TXT' "$work/unpacked/README.TXT" || fail "README.TXT does not name USAGE.TXT"
guide=$(sed -n 's/.*Panduan penuh: \([^ ]*\)\. .*/\1/p' "$source/tests/data/transcripts/help_dos.out")
[ -n "$guide" ] && [ -f "$work/unpacked/$guide" ] || fail "the help names '$guide', which is not in the zip"
tr -d '\r' <"$work/unpacked/LICENSE" | cmp -s - "$source/LICENSE" || fail "LICENSE is not the sources' licence"
version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' "$source/CMakeLists.txt" | head -n 1)
[ "$(head -n 1 "$work/unpacked/README.TXT" | tr -d '\r')" = "timbang $version for DOS" ] ||
    fail "README.TXT does not begin with the version $version"
[ "$(head -n 1 "$work/unpacked/USAGE.TXT" | tr -d '\r')" = "timbang $version for DOS: usage" ] ||
    fail "USAGE.TXT does not begin with the version $version"
! grep -q '@[A-Z]*@' "$work/unpacked/README.TXT" "$work/unpacked/USAGE.TXT" || fail "a text has a placeholder left"

TIMBANG=$work/unpacked/TIMBANG.COM DOS_TOOLS=$tools bats "$source/tests/dos/redirected.bats" || failed=1
exit "$failed"
