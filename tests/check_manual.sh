#!/bin/sh
# Checks the manual page: groff formats it without a single warning, man
# renders it, and it quotes the program's verdict lines and messages, and
# what --version prints, exactly as the program writes them. Exit status 77
# (skipped, for CTest) when groff, or setsid to run the program without a
# terminal, is missing.
#
# Usage: check_manual.sh PAGE [EMULATOR...] PROGRAM
set -u
page=$1
shift

for tool in groff setsid; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed" >&2
        exit 77
    fi
done

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

# -ww turns every warning on; -z formats without output.
if ! groff -man -ww -z "$page" 2>"$tmp/warnings" || [ -s "$tmp/warnings" ]; then
    echo "groff warns about $page:" >&2
    cat "$tmp/warnings" >&2
    failed=1
fi

if command -v man >/dev/null 2>&1; then
    if ! MANWIDTH=80 man -l "$page" >"$tmp/man" 2>"$tmp/man-errors" || ! grep -q '^TIMBANG(1)' "$tmp/man"; then
        echo "man -l does not render $page:" >&2
        cat "$tmp/man-errors" >&2
        failed=1
    fi
else
    echo "note: man is not installed; only groff checked the page" >&2
fi

# The page as plain text, every line without its indent. grotty's -c -b -u
# leave out the overstriking that bold and italics would otherwise add.
groff -man -Tutf8 -P-cbu "$page" 2>/dev/null | sed 's/^ *//' >"$tmp/text"

# What a run writes: the verdict line of one weight from each range, and the
# two messages of a run without one. setsid: no terminal, so no key wait.
# run ENTRY COMMAND...
run() {
    entry=$1
    shift
    printf "$entry" | setsid -w "$@" 2>&1 | grep -a -e '^!!'
}
{
    "$@" --version
    for entry in '30\n' '65\n' '85\n' '150\n' 'abc\n' ''; do
        run "$entry" "$@"
    done
} >"$tmp/lines"
if [ "$(wc -l <"$tmp/lines")" -ne 8 ]; then
    echo "the program did not give its two version lines and six verdict and message lines:" >&2
    cat "$tmp/lines" >&2
    exit 1
fi
while IFS= read -r line; do
    if ! grep -qFx -e "$line" "$tmp/text"; then
        echo "the page does not show this line as the program writes it: '$line'" >&2
        failed=1
    fi
done <"$tmp/lines"

exit "$failed"
