#!/usr/bin/env bats
# Whole runs of the DOS program at DOSBox's keyboard: DOSBox in an X
# display of the test's own (Xvfb), with keys typed into its window by
# xdotool, so that each goes the PC's way: the emulated keyboard, its
# interrupt, the BIOS's key buffer, and DOS's line input or the program's
# key wait.
#
# SETSCR sets the screen first (25 or 50 rows, the cursor on a cell of
# other colours, blinking on); SCRREC /W, resident, records the screen each
# time a key read waits, which tells the test where the run stands (the
# prompt shown and nothing typed; the key wait) before it types; SCRREC
# records the screen once more after the run. Each wait polls for a whole
# record, or for DOSBox's end, within a time limit.
#
# TIMBANG and DOS_TOOLS as in tests/dos/dos.bash.

# shellcheck source=dos.bash
. "$BATS_TEST_DIRNAME/dos.bash"

setup() {
    dir=$BATS_TEST_TMPDIR
    drive=$dir/c
    dos_prepare "$drive"
    runner_pid='' xvfb_pid='' window=''
    # A display of its own: Xvfb takes the first free number and writes it
    # to the descriptor given, so that copies of the test side by side each
    # have theirs.
    local number_file=$dir/display
    Xvfb -displayfd 5 -screen 0 800x600x24 -nolisten tcp 5>"$number_file" >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local tries=0
    until [ -s "$number_file" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 300 ] && kill -0 "$xvfb_pid" 2>/dev/null || { cat "$dir/xvfb.log"; return 1; }
        sleep 0.05
    done
    DISPLAY=:$(cat "$number_file")
    export DISPLAY
}

teardown() {
    # The runner ends DOSBox by its process id (SIGKILL: DOSBox ignores
    # SIGTERM) on any signal that ends the runner.
    if [ -n "$runner_pid" ]; then
        kill -TERM "$runner_pid" 2>/dev/null || true
        wait "$runner_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}

# Starts a run on a screen of $1 rows, the cursor at row 12, column 40,
# with the standard streams at the console, and finds DOSBox's window.
start_run() {
    rows=$1
    {
        echo '@ECHO OFF'
        echo "SETSCR $rows 12 40"
        echo 'SCRREC /W WAIT.TXT'
        echo 'TIMBANG'
        errorlevel_lines 1
        echo 'SCRREC END.TXT'
    } | crlf >"$drive/RUN.BAT"
    "$run_dosbox" --limit 60 "$drive" RUN.BAT >"$dir/dosbox.log" 2>&1 &
    runner_pid=$!
    window=$(timeout 30 xdotool search --sync --name '^DOSBox') || { echo "no DOSBox window"; cat "$dir/dosbox.log"; return 1; }
    window=${window%%$'\n'*}
}

# Waits until the key wait's record is whole, of a wait after the $1th, and
# shows the text $2; the record is then $dir/record, its wait's number
# $waits.
wait_for_key_wait() {
    local after=$1 text=$2 record=$drive/WAIT.TXT tries=0 wait
    # The record is read once, whole, into a copy: DOSBox writes it anew at
    # each wait.
    until cp "$record" "$dir/record" 2>/dev/null && record_is_whole "$dir/record" &&
        wait=$(record_field "$dir/record" wait) && [ "${wait:-0}" -gt "$after" ] &&
        record_text "$dir/record" | grep -qF -e "$text"; do
        tries=$((tries + 1))
        if [ "$tries" -ge 600 ] || ! kill -0 "$runner_pid" 2>/dev/null; then
            echo "no key wait after wait $after with: $text"
            [ -f "$dir/record" ] && { head -n 1 "$dir/record"; record_text "$dir/record"; }
            cat "$dir/dosbox.log"
            return 1
        fi
        sleep 0.05
    done
    waits=$wait
}

# Waits for the run's end: DOSBox ended by itself, and the record of the
# screen after it whole.
wait_for_end() {
    local status=0
    wait "$runner_pid" || status=$?
    runner_pid=''
    [ "$status" -eq 0 ] || { echo "DOSBox: status $status"; cat "$dir/dosbox.log"; return 1; }
    record_is_whole "$drive/END.TXT" || { echo "no record of the screen after the run"; return 1; }
}

# Types into DOSBox's window: xdotool's arguments for key or type.
keys() {
    xdotool windowfocus --sync "$window"
    xdotool "$@"
}

# The screen at the key wait as the run should leave it: SETSCR's screen
# with the transcript $1 (a file of tests/data/transcripts) written from
# the cursor, in CR LF, and DOS's echo of the entry $2 and its Enter after
# the prompt.
check_screen_at_key_wait() {
    crlf <"$transcripts/$1" | sed "s/(cm): /&$2\r\n/" >"$dir/screen-bytes"
    check_screen_written "$dir/record" "$rows" 12 40 "$dir/screen-bytes"
}

# Types the entry $1 and Enter at the prompt, and checks the screen at the
# key wait that follows: the transcript $2 with the entry's echo.
type_entry() {
    keys type --delay 30 "$1"
    keys key Return
    wait_for_key_wait "$waits" 'Terima Kasih Kerana Menggunakan Program ini :)'
    check_screen_at_key_wait "$2" "$1"
}

# Presses the key $1 (an xdotool key name) at the key wait, and checks that
# the run ends with the screen cleared and the ERRORLEVEL $2.
end_wait_with() {
    keys key "$1"
    wait_for_end
    check_screen_cleared "$drive/END.TXT" "$rows" "$(record_field "$dir/record" shape)"
    [ "$(dos_status 1 "$drive")" -eq "$2" ]
}

@test "the prompt before anything is typed; the rest of the line does not end the wait; a letter does; the clear" {
    start_run 25
    wait_for_key_wait 0 'Masukkan berat anda dalam (cm): '
    # The title and the prompt, and nothing more; the cursor after the prompt.
    # The transcript's fourth line ends with the verdict's line end.
    head -n 4 "$transcripts/passable.out" | crlf | head -c -2 >"$dir/prompt-bytes"
    check_screen_written "$dir/record" 25 12 40 "$dir/prompt-bytes"
    # The record is of a key read that waits: " abc" and the Enter did not
    # end the wait, nor did the run end.
    type_entry '65 abc' passable.out
    [ ! -e "$drive/END.TXT" ]
    end_wait_with x 0
}

@test "F1 ends the wait; a 50-row screen is cleared, all 50 rows" {
    start_run 50
    wait_for_key_wait 0 'Masukkan berat anda dalam (cm): '
    type_entry 150 heavy.out
    end_wait_with F1 0
}

@test "Ctrl-C at the key wait is a key: the wait ends, the screen is cleared" {
    start_run 25
    wait_for_key_wait 0 'Masukkan berat anda dalam (cm): '
    # Both streams are the screen: the message in the verdict's place.
    type_entry abc not_a_number.both
    end_wait_with ctrl+c 1
}

# Presses the keys $@ (xdotool key names) at the prompt, then Enter, and
# checks the screen at the key wait that follows: the transcript $1's lines
# from the verdict's on, whatever DOSBox echoed for the keys.
press_entry() {
    local outcome=$1
    shift
    local key
    for key in "$@"; do
        keys key --delay 30 "$key"
    done
    keys key Return
    wait_for_key_wait "$waits" 'Terima Kasih Kerana Menggunakan Program ini :)'
    # The verdict's line, the transcript's fifth (after the title's three and
    # the prompt's), in a row of the screen; the rest of the row is SETSCR's.
    tail -n +5 "$transcripts/$outcome" | head -n 1 >"$dir/verdict"
    record_text "$dir/record" | grep -qF -f "$dir/verdict" ||
        { echo "no verdict line: $(cat "$dir/verdict")"; record_text "$dir/record"; return 1; }
}

# DOSBox's console hands an extended key over in the line as a NUL and the
# key's code, where DOS would edit the line with it.
@test "F3, 65 and Enter weighs 65: the extended key is no part of the entry" {
    start_run 25
    wait_for_key_wait 0 'Masukkan berat anda dalam (cm): '
    press_entry passable.out F3 6 5
    end_wait_with x 0
}

@test "an arrow inside the line is no part of it either: 6, Left, 5 weighs 65" {
    start_run 25
    wait_for_key_wait 0 'Masukkan berat anda dalam (cm): '
    press_entry passable.out 6 Left 5
    end_wait_with x 0
}
