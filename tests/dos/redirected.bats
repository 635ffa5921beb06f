#!/usr/bin/env bats
# Whole runs of the DOS program in DOSBox, headless, with the standard input
# and output redirected by COMMAND.COM (TIMBANG <I1.TXT >O1.TXT): the exact
# bytes of the output, with CR LF; the ERRORLEVEL; the message of the
# standard error, which DOS leaves on the screen; and the screen after the
# run, which the program clears also when its output is a file. (The
# message is checked for its text and place on the screen, not for its
# bytes: COMMAND.COM cannot redirect the standard error, and DOSBox's
# console writes a CR before an LF that comes without one.)
#
# Every run is made by one DOSBox start, in setup_file, from one batch file;
# the tests then read what the runs left. A run waits for a key at the
# keyboard, which this DOSBox has none of: SCRREC /K, resident, puts a
# Space into the BIOS's key buffer each time a key read would wait, and
# records the screen there. The key path itself is the keyboard suite's.
#
# TIMBANG and DOS_TOOLS as in tests/dos/dos.bash.

# shellcheck source=dos.bash
. "$BATS_TEST_DIRNAME/dos.bash"

# The rows of the table (a here-document, <<'ROWS' to ROWS) of the pipe
# suite's test whose name begins with $1: the pipe suite's tables, read
# from it as they stand.
pipe_table() {
    awk -v name="@test \"$1" 'index($0, name) == 1 { inside = 1; next }
        inside && /<<.ROWS.$/ { rows = 1; next }
        rows && /^ROWS$/ { exit }
        rows { print }' "$BATS_TEST_DIRNAME/../pipe.bats"
}

# The rows of each table, "entry|outcome": the entry as printf's format, the
# outcome a transcript's name.
verdict_rows() {
    pipe_table 'each verdict'
    # Blanks past the first read, a number across the first two, digits
    # past the first, and a rest of the line past it.
    echo "$(printf '%600s' '')65\n|passable"
    echo "$(printf '%511s' '')39.999998\n|light"
    echo "$(printf '0%.0s' $(seq 600))72.5\n|great"
    echo "99.999999$(printf 'x%.0s' $(seq 600))\n|heavy"
}

# The pipe suite's numbers across a read's end: each put so that the 512th
# or the 1024th byte of its line falls before each of its characters in
# turn, before its line feed, and on its line feed, behind the padding.
block_rows() {
    local mark number outcome pad at
    for mark in 512 1024; do
        while IFS='|' read -r number outcome pad; do
            for ((at = 0; at <= ${#number} + 1; ++at)); do
                echo "$(printf "%$((mark - at))s" '' | tr ' ' "$pad")$number\n|$outcome"
            done
        done < <(pipe_table "a number across a block's end")
    done
}

not_a_number_rows() {
    printf '%s|not_a_number\n' 'abc\n' 'INF\n' 'NAN\n' '+inf\n' '-\n' '.\n' '+.e5\n' '+IN\n' '+NAN\n' '-NAN\n'
}

# (Not DOSBox's NUL device: unlike DOS's, it reads as zero bytes without
# end; its own test is below.)
no_entry_rows() {
    printf '%s|no_weight\n' '' '   \n\n\t' '\03265\n' '\r\n\r\n' "$(printf '%700s' '')"
}

# Runs with keys in the BIOS's buffer before they start: typed ahead, not
# the key that ends the wait.
typed_ahead_rows() {
    printf '%s\n' '65\n|passable' '\n\n72.5\n|great'
}
typed_ahead=3

# Runs on a screen whose bit 7 is a bright background (blinking off).
bright_background_rows() {
    printf '%s\n' '65\n|passable' '150\n|heavy'
}

# The table of prefix $1: V, B, T, N, E or K.
rows_of() {
    case $1 in
    V) verdict_rows ;;
    B) block_rows ;;
    T) typed_ahead_rows ;;
    N) not_a_number_rows ;;
    E) no_entry_rows ;;
    K) bright_background_rows ;;
    esac
}
all_tables='V B T N E K'

# The free blocks, in KB, that MEMHOLE runs the program in (with all other
# memory taken): more than the 64 KB segment, less, and less than the
# program needs (its image, at most 40 KB, its static storage and 8 KB of
# stack, `dos_paragraphs_needed` in build-dos/TIMBANG.map: more than 32 KB,
# less than 62). Should the program come to need less than the smallest, its
# run there weighs and this suite says so. The entry is long, for the stack
# a long entry takes.
memory_holes='68 62 32'
memory_too_small=32
memory_entry=$(printf '0%.0s' $(seq 5000))65'\n'
memory_outcome=passable

# Runs that ask for the help or the version, as DOS users ask: "command
# tail|transcript|where the output goes", to a file or to the screen. Each
# reads a weight that would give a verdict, were the run to weigh.
option_rows() {
    printf '%s\n' ' /?|help_dos|file' '/?|help_dos|file' ' --HELP|help_dos|file' ' --help|help_dos|file' \
        ' --Version|version|file' ' /X /? --VERSION|help_dos|file' ' /?|help_dos|screen'
}

# The screen each run starts on: 25 rows, the cursor at row 2, column 10.
start_screen='25 2 10'

setup_file() {
    runs=$BATS_FILE_TMPDIR/c
    dos_prepare "$runs"
    {
        echo '@ECHO OFF'
        echo 'SCRREC /K WAIT.TXT'
        local prefix number entry outcome source
        for prefix in $all_tables; do
            number=0
            while IFS='|' read -r entry outcome; do
                number=$((number + 1))
                source=I$prefix$number.TXT
                printf -- "$entry" >"$runs/$source"
                case $prefix in
                T) echo "SETSCR $start_screen $typed_ahead" ;;
                K) echo "SETSCR $start_screen 0 0" ;;
                *) echo "SETSCR $start_screen" ;;
                esac
                echo "TIMBANG <$source >O$prefix$number.TXT"
                errorlevel_lines "$prefix$number"
                echo "IF EXIST WAIT.TXT REN WAIT.TXT W$prefix$number.TXT"
                echo "SCRREC E$prefix$number.TXT"
            done < <(rows_of "$prefix")
        done
        printf '65\n' >"$runs/IH.TXT"
        local tail where
        number=0
        while IFS='|' read -r tail outcome where; do
            number=$((number + 1))
            echo "SETSCR $start_screen"
            if [ "$where" = file ]; then
                echo "TIMBANG$tail <IH.TXT >OH$number.TXT"
            else
                echo "TIMBANG$tail <IH.TXT"
            fi
            errorlevel_lines "H$number"
            echo "IF EXIST WAIT.TXT REN WAIT.TXT WH$number.TXT"
            echo "SCRREC EH$number.TXT"
        done < <(option_rows)
        printf -- "$memory_entry" >"$runs/IM.TXT"
        local kb
        for kb in $memory_holes; do
            echo "SETSCR $start_screen"
            echo "MEMHOLE $kb R$kb.TXT <IM.TXT >OM$kb.TXT"
            errorlevel_lines "M$kb"
            echo "IF EXIST WAIT.TXT DEL WAIT.TXT"
            echo "SCRREC EM$kb.TXT"
        done
    } | crlf >"$runs/RUNS.BAT"
    # Headless whatever display the caller has.
    DISPLAY='' "$run_dosbox" --limit 240 "$runs" RUNS.BAT >"$BATS_FILE_TMPDIR/dosbox.log" 2>&1 ||
        { cat "$BATS_FILE_TMPDIR/dosbox.log" >&3; return 1; }
}

setup() {
    runs=$BATS_FILE_TMPDIR/c
    dir=$BATS_TEST_TMPDIR
}

# Checks run $1 (its table's prefix and number) of entry $2: the output is
# the transcript $3.out with CR LF, the ERRORLEVEL is $4, and the screen at
# the key wait shows the transcript $3.err with CR LF, where there is one,
# written from where the cursor stood, and nothing else.
check_run() {
    local run=$1 entry=$2 outcome=$3 want_status=$4
    crlf <"$transcripts/$outcome.out" >"$dir/want"
    [ -f "$runs/O$run.TXT" ] || { echo "run $run: no output file"; return 1; }
    cmp "$dir/want" "$runs/O$run.TXT" || { diff <(od -c "$dir/want") <(od -c "$runs/O$run.TXT") || true; return 1; }
    local status
    status=$(dos_status "$run" "$runs")
    [ "$status" -eq "$want_status" ] || { echo "run $run: ERRORLEVEL $status, wanted $want_status"; return 1; }
    if [ -e "$transcripts/$outcome.err" ]; then crlf <"$transcripts/$outcome.err"; fi >"$dir/want-err"
    # shellcheck disable=SC2086 # the screen's three numbers
    check_screen_written "$runs/W$run.TXT" $start_screen "$dir/want-err"
}

# Runs check_run on every row of table $1, and fails if any row does.
check_table() {
    local prefix=$1 want_status=$2 number=0 entry outcome failed=0
    while IFS='|' read -r entry outcome; do
        number=$((number + 1))
        echo "run $prefix$number, entry: $entry"
        check_run "$prefix$number" "$entry" "$outcome" "$want_status" || failed=1
    done < <(rows_of "$prefix")
    # A table of the pipe suite's that it no longer has would pass unseen.
    [ "$number" -gt 0 ] || { echo "table $prefix has no rows"; return 1; }
    [ "$failed" = 0 ]
}

@test "each verdict: the exact output with CR LF, nothing on the screen, ERRORLEVEL 0" {
    check_table V 0
}

@test "a number across a read's end, at every place in it: the verdict of the whole number" {
    check_table B 0
}

@test "keys typed ahead of the run do not end the key wait: the run still waits for one" {
    # check_table's record of the screen is the one at the key wait: there
    # is none, had a key typed ahead ended it.
    check_table T 0
}

@test "an entry with no number: the message on the screen, no verdict, ERRORLEVEL 1" {
    check_table N 1
}

@test "no entry before the input ends: the message on the screen, no verdict, ERRORLEVEL 1" {
    check_table E 1
}

# Checks that each run of table $1 waited for a key, then cleared the screen
# to blanks in the attribute $2.
check_cleared_after_wait() {
    local prefix=$1 attribute=$2 number=0 entry outcome
    while IFS='|' read -r entry outcome; do
        number=$((number + 1))
        echo "run $prefix$number, entry: $entry"
        local wait=$runs/W$prefix$number.TXT
        record_is_whole "$wait" || { echo "no key wait"; return 1; }
        check_screen_cleared "$runs/E$prefix$number.TXT" 25 "$(record_field "$wait" shape)" "$attribute"
    done < <(rows_of "$prefix")
}

@test "every run waits for a key at the keyboard, then clears the screen in the colours under the cursor" {
    local prefix
    for prefix in V B T N E; do
        check_cleared_after_wait "$prefix" "$cleared_attribute"
    done
}

@test "/? and --help in any case: the help, which names README.TXT; --VERSION: the version; ERRORLEVEL 0, no weighing" {
    local number=0 tail outcome where status failed=0
    : >"$dir/nothing"
    while IFS='|' read -r tail outcome where; do
        number=$((number + 1))
        echo "run H$number: TIMBANG$tail, to the $where"
        crlf <"$transcripts/$outcome.out" >"$dir/want"
        local shown=$dir/want
        if [ "$where" = file ]; then
            shown=$dir/nothing
            if ! cmp "$dir/want" "$runs/OH$number.TXT"; then
                diff <(od -c "$dir/want") <(od -c "$runs/OH$number.TXT") || true
                failed=1
            fi
        fi
        status=$(dos_status "H$number" "$runs")
        [ "$status" -eq 0 ] || { echo "ERRORLEVEL $status"; failed=1; }
        # No key wait, and the screen as SETSCR left it, with the answer
        # written from the cursor where it went there: not cleared.
        [ ! -e "$runs/WH$number.TXT" ] || { echo "the run waited for a key"; failed=1; }
        # shellcheck disable=SC2086 # the screen's three numbers
        check_screen_written "$runs/EH$number.TXT" $start_screen "$shown" || failed=1
    done < <(option_rows)
    [ "$failed" = 0 ]
}
@test "with blinking off, a bright background under the cursor: the run weighs, and the clear keeps bit 7" {
    check_table K 0
    check_cleared_after_wait K "$cleared_attribute_without_blink"
    local number
    for number in 1 2; do
        [ "$(record_field "$runs/EK$number.TXT" blink)" = 0 ] || { echo "run K$number: blinking on after the run"; return 1; }
    done
}

@test "in a free block of 68, 62 or 32 KB: the run weighs or ends with its message, and writes nothing past its block" {
    local kb report failed=0
    for kb in $memory_holes; do
        echo "hole of $kb KB"
        report=$runs/R$kb.TXT
        [ -f "$report" ] || { echo "no report"; failed=1; continue; }
        tr -d '\r' <"$report" | sed -n '2,4p' >"$dir/report"
        printf '%s\n' 'chain same' 'header same' 'data same' >"$dir/want-report"
        diff "$dir/want-report" "$dir/report" || { head -n 1 "$report"; failed=1; }
        if [ "$kb" != "$memory_too_small" ]; then
            crlf <"$transcripts/$memory_outcome.out" | cmp - "$runs/OM$kb.TXT" || failed=1
            [ "$(dos_status "M$kb" "$runs")" -eq 0 ] || { echo "ERRORLEVEL $(dos_status "M$kb" "$runs")"; failed=1; }
        else
            # Nothing written but the message, which is on the screen.
            [ ! -s "$runs/OM$kb.TXT" ] || { echo "output written"; failed=1; }
            [ "$(dos_status "M$kb" "$runs")" -eq 4 ] || { echo "ERRORLEVEL $(dos_status "M$kb" "$runs")"; failed=1; }
            printf 'timbang: memori tidak cukup\r\n' >"$dir/message"
            # shellcheck disable=SC2086 # the screen's three numbers
            check_screen_written "$runs/EM$kb.TXT" $start_screen "$dir/message" || failed=1
        fi
    done
    [ "$failed" = 0 ]
}

@test "TIMBANG <NUL ends: DOSBox's NUL reads as zero bytes, which are no number" {
    local drive=$dir/c
    dos_prepare "$drive"
    {
        echo '@ECHO OFF'
        echo 'SCRREC /K WAIT.TXT'
        echo "SETSCR $start_screen"
        echo 'TIMBANG <NUL >ONUL.TXT'
        errorlevel_lines NUL
        echo 'SCRREC ENUL.TXT'
    } | crlf >"$drive/RUN.BAT"
    DISPLAY='' "$run_dosbox" --limit 30 "$drive" RUN.BAT
    crlf <"$transcripts/not_a_number.out" | cmp - "$drive/ONUL.TXT"
    [ "$(dos_status NUL "$drive")" -eq 1 ]
    record_is_whole "$drive/WAIT.TXT"
}
