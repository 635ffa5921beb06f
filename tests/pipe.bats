#!/usr/bin/env bats
# Whole runs of the program in pipes, with no terminal: the exact bytes it
# writes, its messages and its exit status.
#
# TIMBANG is the program to run (a command line: it may begin with an
# emulator). TIMBANG_CRLF=1 expects CR LF line ends on the standard output
# and the standard error. TIMBANG_STDIO_REOPENED=1 says that the program's
# runtime puts /dev/null in place of a closed standard stream, and
# TIMBANG_SIGPIPE_IGNORED=1 that it ignores SIGPIPE for the program.
# TIMBANG_CONVENTION=windows says that it takes its options as Windows
# programs do: /? for the help, options in any case, and a help that names
# README.txt (help_windows.out); posix, by default, as POSIX programs do.

setup() {
    : "${TIMBANG:?TIMBANG must name the program}"
    dir=$BATS_TEST_TMPDIR
    transcripts=$BATS_TEST_DIRNAME/data/transcripts
}

# The whole standard output of run $1, a name in tests/data/transcripts (with
# its extension: .out, .err, .both), with this platform's line ends.
expected() { lines <"$transcripts/$1"; }

# Runs the program on the bytes $1 (printf format), with the arguments that
# follow, in a new session so that it has no controlling terminal and the key
# wait returns at once.
weigh() {
    printf -- "$1" >"$dir/in"
    shift
    status=0
    timeout 60 setsid -w $TIMBANG "$@" <"$dir/in" >"$dir/out" 2>"$dir/err" || status=$?
}

# Whether the program takes its options as Windows programs do.
windows_options() { [ "${TIMBANG_CONVENTION:-posix}" = windows ]; }

# The words of $1, split at blanks, into the array `words`: /? is no
# pattern for the shell to match against file names.
split_words() { read -r -a words <<<"$1"; }

# Text lines as the program writes them on this platform.
lines() {
    if [ "${TIMBANG_CRLF:-0}" = 1 ]; then sed 's/$/\r/'; else cat; fi
}

# Checks one run: the entry, the transcript of its outcome (standard output,
# and standard error where there is a message) and the exit status.
check_run() {
    local entry=$1 outcome=$2 want_status=$3
    weigh "$entry"
    expected "$outcome.out" >"$dir/want"
    cmp "$dir/want" "$dir/out" || { diff <(od -c "$dir/want") <(od -c "$dir/out") || true; return 1; }
    if [ -e "$transcripts/$outcome.err" ]; then expected "$outcome.err"; fi >"$dir/want-err"
    cmp "$dir/want-err" "$dir/err" || { echo "stderr: $(od -c "$dir/err")"; return 1; }
    [ "$status" -eq "$want_status" ] || { echo "status $status, wanted $want_status"; return 1; }
}

@test "each verdict: the exact output, and exit status 0" {
    while IFS='|' read -r entry name; do
        echo "entry: $entry"
        check_run "$entry" "$name" 0
    done <<'ROWS'
30\n|light
-5\n|light
-0\n|light
-INF\n|light
39.999998\n|light
40\n|passable
65\n|passable
69.999998\n|great
70\n|great
72.5kg\n|great
99.999999\n|heavy
100\n|heavy
150\n|heavy
+INF\n|heavy
\n\n   \n\t65 abc\n|passable
42|passable
6\r5\r\n|passable
12\032|light
ROWS
}

@test "a number across a block's end, at every place in it: the verdict of the whole number" {
    # The input is taken 512 bytes at a time. Each number is put so that the
    # 512th or the 1024th byte of its line falls before each of its
    # characters in turn, before its line feed, and on its line feed (the
    # line ending exactly there), behind blanks or, for the last, leading
    # zeros that are part of the number.
    local mark number outcome at pad entry
    for mark in 512 1024; do
        while IFS='|' read -r number outcome pad; do
            for ((at = 0; at <= ${#number} + 1; ++at)); do
                entry=$(printf "%$((mark - at))s" '' | tr ' ' "$pad")$number
                echo "entry: $((mark - at)) times '$pad', then $number"
                check_run "$entry\n" "$outcome" 0
            done
        done <<'ROWS'
+6.5e+1|passable| 
-INF|light| 
6.5e+1|passable|0
ROWS
    done
}

@test "a whole run is 384, 379 or 381 characters" {
    local crlf_extra=0
    [ "${TIMBANG_CRLF:-0}" = 1 ] && crlf_extra=16
    for row in "30:384" "65:379" "150:379" "72.5:381"; do
        weigh "${row%%:*}\n"
        [ "$(wc -c <"$dir/out")" -eq $(( ${row##*:} + crlf_extra )) ] || { echo "$row: $(wc -c <"$dir/out") bytes, status $status"; cat "$dir/err"; return 1; }
    done
}

@test "an entry with no number: the message, no verdict, exit status 1" {
    for entry in 'abc\n' 'INF\n' 'NAN\n' '+inf\n' '-\n' '.\n' '+.e5\n' '+IN\n' '+NAN\n' '-NAN\n'; do
        echo "entry: $entry"
        check_run "$entry" not_a_number 1
    done
}

@test "no entry before the input ends: the message, no verdict, exit status 1" {
    for entry in '' '   \n\n\t' '\03265\n' '\r\n\r\n'; do
        echo "entry: $entry"
        check_run "$entry" no_weight 1
    done
}

@test "a closed standard input counts as no entry" {
    # Wine gives a closed descriptor 0 a handle that fails as a directory's
    # does; on Windows a closed standard input has no handle at all.
    [ "${TIMBANG_CRLF:-0}" != 1 ] || skip "wine cannot tell a closed standard input from an unreadable one"
    status=0
    timeout 60 setsid -w $TIMBANG <&- >"$dir/out" 2>"$dir/err" || status=$?
    [ "$status" -eq 1 ] || { echo "status $status: $(cat "$dir/err")"; return 1; }
    grep -qF 'Tiada berat dimasukkan' "$dir/err"
}

@test "a standard input open only for writing, as nohup leaves it, counts as no entry" {
    # Wine hands a Windows program a write-only descriptor as an invalid
    # handle; wine_terminal.bats gives the Windows build a real write-only
    # handle, through console_run.
    status=0
    timeout 60 setsid -w $TIMBANG 0>"$dir/write-only" >"$dir/out" 2>"$dir/err" || status=$?
    [ "$status" -eq 1 ] || { echo "status $status: $(cat "$dir/err")"; return 1; }
    grep -qF 'Tiada berat dimasukkan' "$dir/err"
}

@test "a standard input that cannot be read: the reason on standard error, no verdict, exit status 3" {
    status=0
    timeout 60 setsid -w $TIMBANG </ >"$dir/out" 2>"$dir/err" || status=$?
    [ "$status" -eq 3 ] || { echo "status $status"; return 1; }
    # The dialogue with no verdict line, as with no entry; the message goes
    # to standard error.
    expected no_weight.out >"$dir/want"
    cmp "$dir/want" "$dir/out" || { diff <(od -c "$dir/want") <(od -c "$dir/out") || true; return 1; }
    # On a line of its own, where the verdict would stand. The reason is the
    # system's, in its own words.
    [ "$(head -n 1 "$dir/err" | tr -d '\r')" = '' ]
    grep -q '^timbang: gagal membaca input standard: ..*' "$dir/err" || { cat "$dir/err"; return 1; }
    [ "$(wc -l <"$dir/err")" -eq 2 ]
}

@test "a non-blocking standard input, the number in two parts: the verdict of the whole number" {
    status=0
    # 6 and, a moment later, 5: a read in between finds nothing yet.
    (printf 6; sleep 0.3; printf '5\n') |
        timeout 60 setsid -w "$BATS_TEST_DIRNAME/nonblocking" 0 $TIMBANG >"$dir/out" 2>"$dir/err" || status=$?
    [ "$status" -eq 0 ] || { echo "status $status: $(cat "$dir/err")"; return 1; }
    expected passable.out >"$dir/want"
    cmp "$dir/want" "$dir/out"
}

@test "a non-blocking standard output into a pipe full for a moment: every byte arrives" {
    printf '65\n' >"$dir/in"
    # The pipe's 64 KiB filled first; its reader starts a second later.
    {
        head -c 65536 /dev/zero
        status=0
        timeout 60 setsid -w "$BATS_TEST_DIRNAME/nonblocking" 1 $TIMBANG <"$dir/in" 2>"$dir/err" || status=$?
        echo "$status" >"$dir/status"
    } | (sleep 1; cat >"$dir/all")
    [ "$(cat "$dir/status")" -eq 0 ] || { echo "status $(cat "$dir/status"): $(cat "$dir/err")"; return 1; }
    [ "$(head -c 65536 "$dir/all" | tr -d '\0' | wc -c)" -eq 0 ]
    tail -c +65537 "$dir/all" >"$dir/out"
    expected passable.out >"$dir/want"
    cmp "$dir/want" "$dir/out"
}

@test "a failed write of the standard output: one line on standard error, exit status 2" {
    [ -w /dev/full ] || skip "no /dev/full here"
    printf '65\n' >"$dir/in"
    status=0
    timeout 60 setsid -w $TIMBANG <"$dir/in" >/dev/full 2>"$dir/err" || status=$?
    [ "$status" -eq 2 ]
    [ "$(wc -l <"$dir/err")" -eq 1 ]
    grep -q '^timbang: ' "$dir/err"
}

@test "a closed standard output is a failed write too" {
    # Node, which runs the web build here, opens /dev/null in place of a
    # closed standard stream before the program starts.
    [ "${TIMBANG_STDIO_REOPENED:-0}" = 1 ] && skip "the runtime reopens a closed standard output on /dev/null"
    printf '65\n' >"$dir/in"
    status=0
    timeout 60 setsid -w $TIMBANG <"$dir/in" >&- 2>"$dir/err" || status=$?
    [ "$status" -eq 2 ]
    grep -q '^timbang: gagal menulis output standard: ' "$dir/err"
}

@test "standard output and error one file: the message in the verdict line's place" {
    # One open file (2>&1), one pipe, and one file opened twice: the message
    # stands where the screen shows it, and the file holds nothing else.
    while IFS='|' read -r entry name how; do
        echo "entry: $entry, streams: $how"
        printf -- "$entry" >"$dir/in"
        rm -f "$dir/out"
        status=0
        (set -o pipefail && cd "$dir" && eval "timeout 60 setsid -w $TIMBANG <in $how") || status=$?
        [ "$status" -eq 1 ] || { echo "status $status"; return 1; }
        expected "$name.both" >"$dir/want"
        cmp "$dir/want" "$dir/out" || { diff <(od -c "$dir/want") <(od -c "$dir/out") || true; return 1; }
    done <<'ROWS'
abc\n|not_a_number|>out 2>&1
|no_weight|>out 2>&1
abc\n|not_a_number|2>&1 | cat >out
abc\n|not_a_number|>out 2>>out
ROWS
}

@test "a reader gone before the output: the run ends by SIGPIPE, status 141, no message" {
    [ "${TIMBANG_CRLF:-0}" != 1 ] || skip "Windows has no SIGPIPE: the write fails, with status 2"
    # Node, which runs the web build here, ignores SIGPIPE for the program.
    [ "${TIMBANG_SIGPIPE_IGNORED:-0}" != 1 ] || skip "the runtime ignores SIGPIPE: the write fails, with status 2"
    printf '65\n' >"$dir/in"
    status=0
    # A pipe whose reading end is closed before the run; SIGPIPE with its
    # default action, whatever the test was started with.
    timeout 60 setsid -w perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die;
        close $w; $SIG{PIPE} = "DEFAULT"; exec @ARGV or die' -- $TIMBANG <"$dir/in" 2>"$dir/err" || status=$?
    [ "$status" -eq 141 ] || { echo "status $status"; return 1; }
    [ ! -s "$dir/err" ] || { echo "stderr: $(cat "$dir/err")"; return 1; }
}

@test "--version: the name, the version and the licence line, exit status 0" {
    : "${TIMBANG_VERSION:?TIMBANG_VERSION must give the version}"
    printf '%s\n' "timbang $TIMBANG_VERSION" 'Lesen MIT: Copyright (c) 2026 the timbang authors' | lines >"$dir/want"
    # The first of --version and --help decides; other arguments do not count.
    local asks=('--version' 'x --version' '--version --help' '-v --version 65')
    if windows_options; then asks+=('--VERSION' '/h --Version /?'); fi
    local args words
    for args in "${asks[@]}"; do
        echo "arguments: $args"
        split_words "$args"
        weigh '65\n' "${words[@]}"
        cmp "$dir/want" "$dir/out"
        [ ! -s "$dir/err" ]
        [ "$status" -eq 0 ]
    done
}

@test "--help: one paragraph on the program, its arguments, its guide and exit statuses; exit status 0" {
    local help=help.out guide='man timbang' asks=('--help' '--help --version' 'abc --help')
    if windows_options; then
        help=help_windows.out guide=README.txt
        asks+=('/?' '--HELP' '--Help' 'x /? --version')
    fi
    expected "$help" >"$dir/want"
    local args words
    for args in "${asks[@]}"; do
        echo "arguments: $args"
        split_words "$args"
        weigh '65\n' "${words[@]}"
        [ "$status" -eq 0 ]
        [ ! -s "$dir/err" ]
        cmp "$dir/want" "$dir/out" || { diff <(od -c "$dir/want") <(od -c "$dir/out") || true; return 1; }
        tr -d '\r' <"$dir/out" >"$dir/help"
        # No dialogue: the weight is not read.
        ! grep -q 'Masukkan\|Keputusanya' "$dir/help"
        [ "$(head -n 1 "$dir/help")" = 'Penggunaan: timbang' ]
        for part in 'tidak menerima argumen' '--help' '--version' "Panduan penuh: $guide." 'Status keluar: 0' ' 1 ' ' 2 ' ' 3 '; do
            grep -qF -e "$part" "$dir/help" || { echo "no '$part' in:"; cat "$dir/help"; return 1; }
        done
        # A paragraph for an 80-column terminal, with no empty line.
        ! grep -q '^$' "$dir/help"
        [ "$(awk 'length > 79' "$dir/help")" = '' ]
        [ "$(wc -l <"$dir/out")" -le 10 ]
    done
}

@test "any other argument is ignored: the program weighs" {
    local others=('x' '-v' '-h' '--versions' '-help' '--' 'version' '/h' '-?' '/?x' '--HELPS')
    # Options of another system's spelling are no options.
    if ! windows_options; then others+=('--HELP' '--Version' '/?'); fi
    expected passable.out >"$dir/want"
    local args words
    for args in "${others[@]}"; do
        echo "arguments: $args"
        split_words "$args"
        weigh '65\n' "${words[@]}"
        cmp "$dir/want" "$dir/out"
        [ "$status" -eq 0 ]
    done
}

@test "--version to a full device: one line on standard error, exit status 2" {
    [ -w /dev/full ] || skip "no /dev/full here"
    status=0
    timeout 60 setsid -w $TIMBANG --version </dev/null >/dev/full 2>"$dir/err" || status=$?
    [ "$status" -eq 2 ]
    [ "$(wc -l <"$dir/err")" -eq 1 ]
    grep -q '^timbang: gagal menulis output standard: ' "$dir/err"
}
