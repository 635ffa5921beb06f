#!/usr/bin/env bats
# Whole runs of the Windows build under wine, in a terminal (tmux): what the
# console shows, where its cursor stands, which keys end the wait, and the
# screen left behind.
#
# TIMBANG is the command line that starts the program (wine, then the .exe).
#
# Left out, being limits of wine or of a terminal rather than of the program:
# - Ctrl-C, Ctrl-\ and Ctrl-Z as the awaited key, and Ctrl-Z ending a typed
#   entry: under wine they stay the terminal's signals and never reach the
#   console input as keys.
# - The colours of the clear: wine's console reports every cell as 0x07,
#   whatever the terminal shows. The unit tests of console_colours_windows
#   cover how a cell's attributes become those of the blank screen.
# - Runs with the standard input redirected: wine's console takes its keys
#   from the standard input, so with a file there no key reaches the wait.
#   The pipe tests cover redirected runs with no console at all.
# - Shift, Ctrl or Alt pressed alone: a terminal sends nothing for them.

setup() {
    : "${TIMBANG:?TIMBANG must name the program}"
    dir=$BATS_TEST_TMPDIR
    transcripts=$BATS_TEST_DIRNAME/data/transcripts
    server=timbang-wine-$$-$BATS_TEST_NUMBER
}

teardown() {
    tmux -L "$server" kill-server 2>/dev/null || true
}

tm() { tmux -L "$server" -f /dev/null "$@"; }
screen() { tm capture-pane -p -t run; }
cursor() { tm display-message -p -t run '#{cursor_x},#{cursor_y}'; }

# Starts one run on a terminal of $1 columns and $2 rows whose screen is first
# filled with numbers, so that a clear shows; $3 holds redirections. After the
# run, the pane rests in a `read` that moves nothing; what reaches the
# terminal after the program is echoed there.
start() {
    local columns=$1 rows=$2 redirections=${3:-}
    printf '%s\n' "seq $((rows * 2)); $TIMBANG $redirections; echo \$? >'$dir/status'; read _" >"$dir/run.sh"
    tm new-session -d -x "$columns" -y "$rows" -s run "sh '$dir/run.sh'"
}

# Polls until "$@" succeeds, for at most 60 s (wine may be slow to start).
eventually() {
    local tries
    for ((tries = 0; tries < 600; tries++)); do
        "$@" && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $*"
    screen
    return 1
}

# Checks that "$@" holds throughout the next second: long enough for a wait
# that failed to wait to have ended the run and cleared the screen.
stays() {
    local tries
    for ((tries = 0; tries < 10; tries++)); do
        "$@" || { echo "no longer: $*"; screen; return 1; }
        sleep 0.1
    done
}

shows() { screen | grep -qF -- "$1"; }
hides() { ! shows "$1"; }
console_has_terminal() { stty -F "$(tm display-message -p -t run '#{pane_tty}')" | grep -qF -- -icanon; }
running() { [ ! -e "$dir/status" ]; }
cursor_at() { [ "$(cursor)" = "$1" ]; }
blank() { [ -z "$(screen | tr -d ' \n')" ]; }
ended_with() { [ -e "$dir/status" ] && [ "$(cat "$dir/status")" = "$1" ]; }

# The first lines of run $1's output (tests/data/transcripts), down to the
# prompt's, as the screen shows them, with no blanks at the ends of lines.
expected_head() { head -n 4 "$transcripts/$1.out" | sed 's/ *$//'; }

# The last lines of the screen once the run is in its wait, the weight $1
# having been typed, and its outcome being $2: from the prompt's line, with
# the entry on it and the line the echo of Enter ends, to the line the cursor
# stands on.
expected_tail() {
    awk -v typed="$1" 'NR == 4 { print $0 typed; print ""; next } NR > 4 { print }' "$transcripts/$2.out"
    echo
}

@test "the prompt, the verdict, the wait, then a blank screen with the cursor at the top left" {
    for size in 80x25 80x50; do
        echo "terminal: $size"
        teardown
        rm -f "$dir/status"
        start "${size%x*}" "${size#*x}"
        local rows=${size#*x}

        # The prompt stands before anything is typed, the cursor after its blank.
        eventually shows 'Masukkan berat anda dalam (cm):'
        eventually cursor_at "32,$((rows - 1))"
        [ "$(screen | tail -n 4)" = "$(expected_head passable)" ]

        # The console edits the line: the typo is rubbed out before Enter.
        tm send-keys -t run '6' '9' BSpace '5' Enter
        eventually shows 'Terima Kasih Kerana'
        eventually cursor_at "0,$((rows - 1))"
        [ "$(screen | tail -n 15)" = "$(expected_tail 65 passable)" ] || { screen; return 1; }

        # A key sent the moment the dialogue ends could still count as typed
        # ahead; a second with the run going on shows that it waits.
        stays running
        tm send-keys -t run x
        eventually ended_with 0
        eventually blank
        cursor_at 0,0
    done
}

@test "keys typed before the wait, the rest of the line included, do not end it" {
    start 80 25
    eventually cursor_at 32,24
    # The q comes with the Enter, before the verdict is even written.
    tm send-keys -t run '150 abc' Enter q
    eventually shows 'Terima Kasih Kerana'
    eventually cursor_at 0,24
    [ "$(screen | tail -n 15)" = "$(expected_tail '150 abc' heavy)" ] || { screen; return 1; }
    stays running
    stays shows 'Terima Kasih Kerana'
    tm send-keys -t run x
    eventually ended_with 0
    eventually blank
    cursor_at 0,0
}

@test "arrows, function keys and other keys end the wait, taken whole" {
    for key in Up F1 Enter C-s 'é'; do
        echo "key: $key"
        teardown
        rm -f "$dir/status"
        start 80 25
        eventually cursor_at 32,24
        tm send-keys -t run 30 Enter
        eventually shows 'Mak oi.. ringannye!!'
        eventually shows 'Terima Kasih Kerana'
        stays running
        tm send-keys -t run "$key"
        eventually ended_with 0
        # Nothing of the key is left for the terminal to echo.
        eventually blank
        stays blank
        cursor_at 0,0
    done
}

@test "with the standard output in a file, the screen shows none of its texts; the wait and the clear still work" {
    # The file gets the CR LF bytes of the run, the message on the console.
    sed 's/$/\r/' "$transcripts/not_a_number.out" >"$dir/want"
    start 80 25 ">'$dir/out'"
    # Nothing is on the screen to wait for; wine's console shows that it has
    # taken over the terminal by turning its line editing off. Typed before
    # that, Enter would reach the console as a line feed and end no line.
    eventually console_has_terminal
    tm send-keys -t run abc Enter
    # Standard error, still the console, tells that the dialogue has reached
    # its end.
    eventually shows 'Berat tidak sah: itu bukan nombor'
    # Before the key wait, the file has all of the output: someone may be
    # reading it.
    eventually cmp -s "$dir/want" "$dir/out"
    stays running
    hides 'Masukkan berat'
    tm send-keys -t run x
    eventually ended_with 1
    eventually blank
    cursor_at 0,0
    cmp "$dir/want" "$dir/out"
}
