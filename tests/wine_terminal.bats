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
# - Ctrl-C typed at the terminal: wine makes the terminal's SIGINT a break of
#   its own, whatever the console input's mode. The runs that need Ctrl-C as
#   the console sees it have console_run type it into the console input.
# - Ctrl-Break, the console window closed, logoff and shutdown: no terminal
#   or console_run can give them under wine.
#
# TIMBANG_CONSOLE_RUN starts tests/console_run_windows.cpp, which starts the
# program as another Windows program would (a console input mode, creation
# flags, standard handles); TIMBANG_EXE is the program's own path.

setup() {
    : "${TIMBANG:?TIMBANG must name the program}"
    dir=$BATS_TEST_TMPDIR
    transcripts=$BATS_TEST_DIRNAME/data/transcripts
    unset TMUX
    # The tmux server's socket in a directory of the test's own, removed with
    # it; under /tmp, as the path of a socket must be short.
    TMUX_TMPDIR=$(mktemp -d /tmp/timbang-wine-tmux.XXXXXX)
    export TMUX_TMPDIR
    server=timbang-wine
    pane_session=''
}

teardown() {
    stop
    rm -rf "$TMUX_TMPDIR"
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
    rm -f "$dir/status"
    printf '%s\n' "seq $((rows * 2)); $TIMBANG $redirections; echo \$? >'$dir/status'; read _" >"$dir/run.sh"
    tm new-session -d -x "$columns" -y "$rows" -s run "sh '$dir/run.sh'"
    # The pane's shell leads a session: wine's processes for the run, its
    # console included, are in it.
    pane_session=$(tm display-message -p -t run '#{pane_pid}')
}

# Ends the terminal, and with its hangup the processes of its pane. One that
# outlives it by 10 s is ended by its PID, and fails the test.
stop() {
    tm kill-server 2>/dev/null || true
    [ -n "$pane_session" ] || return 0
    local session=$pane_session tries left pid
    pane_session=''
    for ((tries = 0; tries < 100; tries++)); do
        left=$(session_processes "$session")
        [ -n "$left" ] || return 0
        sleep 0.1
    done
    echo "left running after the run:"
    for pid in $left; do
        echo "$pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
        kill -s KILL "$pid" 2>/dev/null || true
    done
    return 1
}

# The processes, other than zombies, of session $1.
session_processes() {
    local file stat state sid
    for file in /proc/[0-9]*/stat; do
        read -r stat 2>/dev/null <"$file" || continue
        # The name, in parentheses, may hold blanks: the fields after it.
        read -r state _ _ sid _ <<<"${stat##*) }"
        [ "$state" = Z ] || [ "$sid" != "$1" ] || echo "${stat%% *}"
    done
}

# Polls until "$@" succeeds, for at most 60 s (wine may be slow to start).
eventually() {
    local tries
    for ((tries = 0; tries < 600; tries++)); do
        "$@" && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $*"
    echo "the screen, the cursor at $(cursor):"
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
ended_with() { [ -e "$dir/status" ] && [ "$(cat "$dir/status")" = "$1" ]; }

# Whether the screen ends with the lines $1 (the blank rows below them left
# out) and the cursor stands at $2. Wine's console draws a cell at a time,
# moving the cursor as it goes, and on a full screen every line it ends puts
# the cursor where the last one will: only all of it together tells that a
# step has been drawn to its end.
drawn() {
    local lines
    lines=$(printf '%s\n' "$1" | wc -l)
    [ "$(printf '%s\n' "$(screen)" | tail -n "$lines")" = "$1" ] && cursor_at "$2"
}
# The screen cleared: blank, the cursor at the top left.
cleared() { [ -z "$(screen | tr -d ' \n')" ] && cursor_at 0,0; }
# The run in its wait, the screen as the dialogue left it.
waiting_with() { running && drawn "$@"; }

# The first lines of run $1's output (tests/data/transcripts), down to the
# prompt's, as the screen shows them, with no blanks at the ends of lines.
expected_head() { head -n 4 "$transcripts/$1.out" | sed 's/ *$//'; }

# The last lines of the screen once the run is in its wait, the weight $1
# having been typed, and its outcome being $2: from the prompt's line, with
# the entry on it and the line the echo of Enter ends, to the last frame line.
expected_tail() {
    awk -v typed="$1" 'NR == 4 { print $0 typed; print ""; next } NR > 4 { print }' "$transcripts/$2.out"
}

@test "the prompt, the verdict, the wait, then a blank screen with the cursor at the top left" {
    for size in 80x25 80x50; do
        echo "terminal: $size"
        stop
        start "${size%x*}" "${size#*x}"
        local rows=${size#*x}

        # The prompt stands before anything is typed, the cursor after its blank.
        eventually drawn "$(expected_head passable)" "32,$((rows - 1))"

        # The console edits the line: the typo is rubbed out before Enter.
        tm send-keys -t run '6' '9' BSpace '5' Enter
        eventually drawn "$(expected_tail 65 passable)" "0,$((rows - 1))"

        # A key sent the moment the dialogue ends could still count as typed
        # ahead; a second with the run going on shows that it waits.
        stays waiting_with "$(expected_tail 65 passable)" "0,$((rows - 1))"
        tm send-keys -t run x
        eventually ended_with 0
        eventually cleared
    done
}

@test "keys typed before the wait, the rest of the line included, do not end it" {
    start 80 25
    eventually drawn "$(expected_head heavy)" 32,24
    # The q comes with the Enter, before the verdict is even written.
    tm send-keys -t run '150 abc' Enter q
    eventually drawn "$(expected_tail '150 abc' heavy)" 0,24
    stays waiting_with "$(expected_tail '150 abc' heavy)" 0,24
    tm send-keys -t run x
    eventually ended_with 0
    eventually cleared
}

@test "arrows, function keys and other keys end the wait, taken whole" {
    for key in Up F1 Enter C-s 'é'; do
        echo "key: $key"
        stop
        start 80 25
        eventually drawn "$(expected_head light)" 32,24
        tm send-keys -t run 30 Enter
        eventually drawn "$(expected_tail 30 light)" 0,24
        stays waiting_with "$(expected_tail 30 light)" 0,24
        tm send-keys -t run "$key"
        eventually ended_with 0
        # Nothing of the key is left for the terminal to echo.
        eventually cleared
        stays cleared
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
    # its end: the entry's echo, then the message, the cursor below it.
    local screen_end
    screen_end=$(echo abc; cat "$transcripts/not_a_number.err")
    eventually drawn "$screen_end" 0,24
    # Before the key wait, the file has all of the output: someone may be
    # reading it.
    eventually cmp -s "$dir/want" "$dir/out"
    stays waiting_with "$screen_end" 0,24
    hides 'Masukkan berat'
    tm send-keys -t run x
    eventually ended_with 1
    eventually cleared
    cmp "$dir/want" "$dir/out"
}

# The Windows path of the file or directory $1, as wine reaches the whole
# file system: through drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# console_run, the rest of its options in "$@", starting the program and
# writing its outcome to $dir/report.
console_run() {
    printf '%s' "$TIMBANG_CONSOLE_RUN --report '$(windows_path "$dir/report")' $* -- '$(windows_path "$TIMBANG_EXE")'"
}
reported() { [ -e "$dir/report" ] && [ "$(cat "$dir/report")" = "$1" ]; }
# The run ended, whatever its status, leaving the console input in mode $1.
ended_leaving_mode() { [ -e "$dir/report" ] && grep -q "^status [0-9a-f]* mode $1\$" "$dir/report"; }

@test "a console input mode left without line input, echo or processed input: the entry is echoed and edited all the same" {
    # ENABLE_LINE_INPUT and ENABLE_ECHO_INPUT cleared; ENABLE_ECHO_INPUT
    # alone; ENABLE_PROCESSED_INPUT alone. Without line input each key would
    # reach the reader at once, and the first Backspace would end the number
    # at 30.
    for mode in 1f1 1f3 1f6; do
        echo "mode: $mode"
        stop
        rm -f "$dir/report"
        TIMBANG=$(console_run --mode "$mode" --type-after "'Masukkan berat'" "'30\\b\\b150\\r'") start 80 25
        eventually drawn "$(expected_tail 150 heavy)" 0,24
        stays waiting_with "$(expected_tail 150 heavy)" 0,24
        tm send-keys -t run x
        # The mode is the one the run found, once it has ended.
        eventually reported "status 0 mode $mode"
        eventually cleared
    done
}

@test "Ctrl-C typed at the entry ends the run, whatever the mode, and the mode is put back" {
    for mode in 1f1 1f3 1f6; do
        echo "mode: $mode"
        stop
        rm -f "$dir/report"
        TIMBANG=$(console_run --mode "$mode" --type-after "'Masukkan berat'" "'15\\c'") start 80 25
        # With ENABLE_PROCESSED_INPUT off, Ctrl-C would be a byte of the line,
        # and the run would wait for Enter. Under wine a break ends a process
        # with status 0 (on Windows, 0xC000013A): the report tells only that
        # the run ended, and the mode it left.
        eventually ended_leaving_mode "$mode"
        hides Keputusanya
    done
}

# The runs below have no terminal: the program's standard streams are files
# or a pipe, and console_run has no console of its own.

@test "started with no console window (CREATE_NO_WINDOW), the run neither waits for a key nor clears" {
    printf '65\r\n' >"$dir/in"
    sed 's/$/\r/' "$transcripts/passable.out" >"$dir/want"
    $TIMBANG_CONSOLE_RUN --no-window --stdin "$(windows_path "$dir/in")" --stdout "$(windows_path "$dir/out")" \
        --stderr "$(windows_path "$dir/err")" --report "$(windows_path "$dir/report")" -- "$(windows_path "$TIMBANG_EXE")"
    reported "status 0 mode none" || { cat "$dir/report"; return 1; }
    cmp "$dir/want" "$dir/out"
    [ ! -s "$dir/err" ]
}

@test "a standard input handle open only for writing counts as no entry, status 1" {
    sed 's/$/\r/' "$transcripts/no_weight.out" >"$dir/want"
    sed 's/$/\r/' "$transcripts/no_weight.err" >"$dir/want-err"
    $TIMBANG_CONSOLE_RUN --detached --stdin-write-only "$(windows_path "$dir/write-only")" \
        --stdout "$(windows_path "$dir/out")" --stderr "$(windows_path "$dir/err")" \
        --report "$(windows_path "$dir/report")" -- "$(windows_path "$TIMBANG_EXE")"
    reported "status 1 mode none" || { cat "$dir/report" "$dir/err"; return 1; }
    cmp "$dir/want" "$dir/out"
    cmp "$dir/want-err" "$dir/err"
}

@test "a pipe whose reader has gone: status 2, and the reason says so" {
    printf '65\r\n' >"$dir/in"
    printf 'timbang: gagal menulis output standard: Broken pipe\r\n' >"$dir/want-err"
    $TIMBANG_CONSOLE_RUN --detached --stdin "$(windows_path "$dir/in")" --stdout-reader-gone \
        --stderr "$(windows_path "$dir/err")" --report "$(windows_path "$dir/report")" -- "$(windows_path "$TIMBANG_EXE")"
    reported "status 2 mode none" || { cat "$dir/report" "$dir/err"; return 1; }
    cmp "$dir/want-err" "$dir/err"
}
