#!/usr/bin/env bats
# Whole runs of the program in a real terminal: tmux gives it a pty and shows
# what the screen holds, where the cursor stands and how the terminal is left.
#
# TIMBANG is the program to run (a command line, as for the pipe tests).
# TIMBANG_QEMU_USER=1 says that it runs under qemu-user, which keeps some
# signals for itself.
#
# Each test has its own tmux server. A run goes through a small dash script
# (see start_run) rather than an interactive shell, which would put the
# terminal back itself and hide a program that does not; the tests of job
# control and of the shell's next command line use `dash -i`, which puts
# nothing back. Every wait for something to happen polls the pane, its
# terminal's settings or the processes, so a loaded machine makes the tests
# slower, never wrong; the one fixed pause is where nothing may happen. A test
# leaves no process behind: teardown fails if one of the test's own outlives
# its tmux server.

setup() {
    : "${TIMBANG:?TIMBANG must name the program}"
    dir=$BATS_TEST_TMPDIR
    transcripts=$BATS_TEST_DIRNAME/data/transcripts
    unset TMUX
    # The server's socket in a directory of the test's own, so that no other
    # tmux server meets it and none is left behind; under /tmp, as the path
    # of a socket must be short.
    TMUX_TMPDIR=$(mktemp -d /tmp/timbang-tmux.XXXXXX)
    export TMUX_TMPDIR
    server=timbang
    runs=0
    # The sessions of the test's processes: each pane's, and the server's.
    sessions=()
    size=80x24
    # Set by a test before start_run: shell code run before the program, in
    # front of its name (env ...), after it (redirections), and after its end;
    # and the shell that runs the script.
    before_run='' in_front='' redirections='' after_run=''
    script_shell=dash
    pane=''
    # Sets O_NONBLOCK on a descriptor, then runs the command it is given.
    nonblocking=$BATS_TEST_DIRNAME/nonblocking
}

teardown() {
    tmux_ kill-server 2>/dev/null || true
    rm -rf "$TMUX_TMPDIR"
    # The panes' processes end on the hangup of their terminal, a moment
    # later; one that ignores it would live on. Whatever is left after the
    # deadline is ended here, and fails the test.
    local now=${EPOCHREALTIME//[!0-9]/}
    local deadline=$((now + 10000000)) left
    until left=$(test_processes) && [ -z "$left" ]; do
        now=${EPOCHREALTIME//[!0-9]/}
        if [ "$now" -gt "$deadline" ]; then
            echo "left running after the test:"
            local pid
            for pid in $left; do
                echo "$pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
                kill -s KILL "$pid" 2>/dev/null || true
            done
            return 1
        fi
        sleep 0.05
    done
}

# The processes, other than zombies, in the sessions of the test's panes and
# tmux server: every process a run starts is in its pane's session.
test_processes() {
    local file stat state sid session
    for file in /proc/[0-9]*/stat; do
        read -r stat 2>/dev/null <"$file" || continue
        # The name, in parentheses, may hold blanks: the fields after it.
        read -r state _ _ sid _ <<<"${stat##*) }"
        [ "$state" != Z ] || continue
        for session in "${sessions[@]}"; do
            [ "$sid" != "$session" ] || echo "${stat%% *}"
        done
    done
}

tmux_() { tmux -L "$server" -f /dev/null "$@"; }

# Runs "$@" in a new pane, in a new window or (the first time) a new session
# of the test's server, and notes its session and terminal.
new_pane() {
    if [ -z "${pane:-}" ]; then
        pane=$(tmux_ new-session -d -P -F '#{pane_id}' -x "${size%x*}" -y "${size#*x}" -- "$@")
        sessions+=("$(tmux_ display -p '#{pid}')")
    else
        pane=$(tmux_ new-window -P -F '#{pane_id}' -- "$@")
    fi
    # A pane's process leads a session of its own.
    sessions+=("$(tmux_ display -p -t "$pane" '#{pane_pid}')")
    tty=$(tmux_ display -p -t "$pane" '#{pane_tty}')
}

# Starts one run in a new window of the test's tmux server, with its files in
# $run (before, after: `stty -g`; pid; status; leftover: what a read got
# after the run). The script holds the screen afterwards, so that the shell's
# prompt does not hide what the program left there.
start_run() {
    runs=$((runs + 1))
    run=$dir/run$runs
    mkdir "$run"
    cat >"$run/script" <<EOF
cd '$run' || exit
ulimit -c 0
# A Ctrl-C at the prompt reaches the whole foreground group: this script has
# to outlive it to note how the program ended. A trap, unlike ignoring the
# signal, does not pass on to the program.
trap : INT
$before_run
stty -g >before
program() { dash -c 'echo \$\$ >pid; exec "\$@"' timbang $in_front $TIMBANG; }
program $redirections
echo \$? >status.part
stty -g >after
$after_run
# Whatever the program left unread would be the shell's next command line.
stty -icanon min 0 time 1
dd bs=256 count=1 of=leftover 2>/dev/null
mv status.part status
# The holder of the screen must end with the pane, on its hangup, whatever
# the test had the script ignore.
trap - HUP INT QUIT TERM
exec sleep 3600
EOF
    new_pane $script_shell "$run/script"
}

# Starts an interactive shell, dash or "$@", in a new pane, with "$ " for
# its prompt and no history file, and has it change to a new run directory.
# The program is then typed as a user types it (program_line, which notes
# its PID in $run/pid).
start_shell() {
    runs=$((runs + 1))
    run=$dir/run$runs
    mkdir "$run"
    new_pane env 'PS1=$ ' ENV= HISTFILE= "${@:-dash}" -i
    wait_until 'the shell' screen_has '$'
    type_line "cd '$run'"
}
# The same with SIGTTIN, SIGTTOU and SIGTSTP at their defaults, as a login
# leaves them: tmux starts its panes with some of them ignored, and a shell
# passes on what it found ignored to the programs it runs.
start_login_shell() {
    start_shell perl -e '$SIG{$_} = q(DEFAULT) for qw(TTIN TTOU TSTP); exec @ARGV or die' -- "${@:-dash}"
}
# The program as a command line, noting its PID.
program_line() { printf '%s' "dash -c 'echo \$\$ >pid; exec \"\$@\"' timbang $TIMBANG"; }
type_line() {
    keys -l "$1"
    keys Enter
}
# What the state of the run's process is (R, S, T...); nothing once it ended.
process_state() {
    local stat
    read -r stat 2>/dev/null <"/proc/$(cat "$run/pid")/stat" || return 0
    read -r stat _ <<<"${stat##*) }"
    [ "$stat" = Z ] || echo "$stat"
}
stopped() { [ "$(process_state)" = T ]; }
gone() { [ -z "$(process_state)" ]; }
has_pid() { [ -s "$run/pid" ]; }
# Has the shell note `stty -g` in $run/$1, and waits for it.
note_settings() {
    type_line "stty -g >$1.part && mv $1.part $1"
    wait_until "the settings in $1" test -s "$run/$1"
}
# Asks the shell for its jobs and looks for $1 in what it says. The run may
# be gone before the shell has reaped it: `jobs` then still lists it as
# stopped, and only a later prompt or `jobs` tells how it ended. bash can
# miss the end altogether (on a loaded machine, about one run in twenty
# stays a zombie that its `jobs` lists as stopped for good); a command in
# the foreground makes it wait for its children, and so reap the run too.
jobs_report() {
    type_line 'env true; jobs'
    sleep 0.2
    screen_has "$1"
}
same_settings() { cmp "$run/$1" "$run/$2" || { echo "$1: $(cat "$run/$1")"; echo "$2: $(cat "$run/$2")"; return 1; }; }

# Starts a run, enters 65 at the prompt and waits for the key wait.
start_run_to_key_wait() {
    start_run
    wait_for_prompt
    keys 65 Enter
    wait_for_key_wait
}

screen() { tmux_ capture-pane -p -t "$pane"; }
cursor() { tmux_ display -p -t "$pane" '#{cursor_x} #{cursor_y}'; }
keys() { tmux_ send-keys -t "$pane" "$@"; }

# Polls until "$@" succeeds. The deadline is far beyond what a loaded machine
# needs: only a fault reaches it, and then the test says what it waited for
# and what the screen held.
wait_until() {
    local what=$1
    shift
    local now=${EPOCHREALTIME//[!0-9]/}
    local deadline=$((now + 20000000))
    until "$@"; do
        now=${EPOCHREALTIME//[!0-9]/}
        if [ "$now" -gt "$deadline" ]; then
            echo "timed out waiting for $what; the screen:"
            screen
            return 1
        fi
        sleep 0.02
    done
}

screen_has() { screen | grep -qF -- "$1"; }
# The same with the lines that wrapped at the screen's edge joined up: a
# terminal left raw does not return the cursor at a line end, and every
# line runs on from where the one above it ended.
joined_screen_has() { tmux_ capture-pane -p -J -t "$pane" | grep -qF -- "$1"; }
screen_lacks() { ! screen_has "$1"; }
# The settings of the key wait; -iexten tells them from a terminal left raw
# (stty raw -echo) before the wait.
raw_mode() {
    local settings flag
    settings=" $(stty -F "$tty" -a | tr '\n' ' ') "
    for flag in -icanon -iexten -echo; do
        case $settings in *" $flag "*) ;; *) return 1 ;; esac
    done
}
ended() { [ -e "$run/status" ]; }
not_ended() { ! ended; }

# The prompt drawn whole: its text on the screen, and the cursor after its
# blank, which the screen does not show.
wait_for_prompt() { wait_until 'the prompt' prompt_drawn; }
prompt_drawn() {
    local at
    at=$(cursor)
    [ "${at%% *}" = 32 ] && screen_has 'Masukkan berat anda dalam (cm):'
}
# The wait has begun once the terminal is raw: the program sets it raw, and
# drops what was typed before, in one step. It takes a key once the input has
# been quiet for 200 ms, counted from there: a key sent sooner would be
# dropped as part of what came before.
wait_for_key_wait() {
    wait_until 'the key wait' raw_mode
    # Past the quiet, the program sleeps in ppoll with no timeout: a loaded
    # machine may hold it back after it set the terminal raw, so no fixed
    # time after that is enough. Where the system does not show another
    # process's system call (no PID, or ptrace's restrictions), the quiet's
    # own length and a margin.
    if has_pid && key_wait_call >/dev/null; then
        wait_until 'the key wait past its quiet' waits_for_key
    else
        sleep 0.3
    fi
}
# The system call the run sleeps in: its number and arguments.
key_wait_call() { cat "/proc/$(cat "$run/pid")/syscall" 2>/dev/null; }
# ppoll (x86_64's 271, aarch64's 73), its third argument, the timeout, none.
waits_for_key() {
    local call
    read -r -a call <<<"$(key_wait_call)" || return 1
    case ${call[0]:-} in
    271 | 73) [ "${call[3]:-}" = 0x0 ] ;;
    *) return 1 ;;
    esac
}
wait_for_end() { wait_until 'the end of the run' ended; }

# Fails unless the run ended with status $1, the terminal as it was before,
# and nothing left for the shell.
check_end() {
    [ "$(cat "$run/status")" = "$1" ] || { echo "status $(cat "$run/status"), wanted $1"; return 1; }
    cmp "$run/before" "$run/after" || { echo "stty before: $(cat "$run/before")"; echo "stty after:  $(cat "$run/after")"; return 1; }
    [ ! -s "$run/leftover" ] || { echo "left for the shell: $(od -An -c "$run/leftover")"; return 1; }
}

# Whether the screen, down to its last line that is not empty, is $1 and the
# cursor at $2.
screen_is() { [ "$(screen)" = "$1" ] && [ "$(cursor)" = "$2" ]; }

# Waits for the screen to be $1 with the cursor at $2 (tmux shows what the
# program wrote a little later); shows the difference if it never is.
expect_screen() {
    wait_until 'the screen' screen_is "$1" "$2" || {
        diff <(printf '%s\n' "$1") <(printf '%s\n' "$(screen)") || true
        echo "cursor at $(cursor), wanted $2"
        return 1
    }
}

expect_cleared() { expect_screen '' '0 0'; }

# The screen of a run from the top, after typing $1 and Enter: the whole
# output of run passable (tests/data/transcripts), with the entry typed on
# the prompt's line (the fourth) and the line that the echo of Enter ends.
# tmux shows no blanks at the end of a line.
screen_after_typing() {
    awk -v typed="$1" 'NR == 4 { print $0 typed; print ""; next } { print }' "$transcripts/passable.out" |
        sed 's/ *$//'
}

@test "the prompt stands before anything is typed, the cursor after its blank" {
    start_run
    wait_for_prompt
    [ "$(cursor)" = '32 3' ] || { echo "cursor at $(cursor)"; screen; return 1; }
    not_ended
}

@test "after the weight: the verdict, the credit and the thank-you, then the wait, the clear" {
    start_run_to_key_wait
    expect_screen "$(screen_after_typing 65)" '0 17'
    keys x
    wait_for_end
    check_end 0
    expect_cleared
}

@test "the rest of the weight's line and keys typed ahead do not end the wait" {
    # All of it reaches the terminal before the wait begins, in one write:
    # the rest of the line with the line, the other keys right behind it.
    for typed in $'65 abc\r' $'65\rzz' $'65\r\e[A\eOP'; do
        echo "typed: $(printf '%q' "$typed")"
        start_run
        wait_for_prompt
        keys -l "$typed"
        wait_for_key_wait
        # A key still pending would end the wait at once.
        sleep 0.3
        not_ended
        raw_mode
        keys y
        wait_for_end
        check_end 0
    done
}

@test "every key ends the wait, signal, flow-control and many-byte keys included" {
    for key in x Enter Space C-c 'C-\' C-z C-s C-q C-d Escape Up Left F1 F5 F12 PageDown é; do
        echo "key: $key"
        start_run_to_key_wait
        keys "$key"
        wait_for_end
        check_end 0
        expect_cleared
    done
}

@test "after a key, an interactive shell's next command line holds nothing of it" {
    for key in C-c Up F1; do
        echo "key: $key"
        start_shell
        type_line "$TIMBANG; echo \"ended \$?\""
        wait_for_prompt
        keys 65 Enter
        wait_for_key_wait
        keys "$key"
        # The command line above holds "ended" too, until the clear.
        wait_until 'the end of the run' eval 'screen | grep -q "^ended [0-9]"'
        type_line 'echo next'
        expect_screen "$(printf '%s\n' 'ended 0' '$ echo next' 'next' '$')" '2 3'
    done
}

@test "the clear blanks a full 80x50 screen, and keeps the colours and the history" {
    size=80x50
    # Earlier output fills the screen and more, and leaves blue on.
    before_run='i=1; while [ $i -le 70 ]; do echo "earlier output $i $(printf "%060d" 0)"; i=$((i + 1)); done; printf "\033[44m"'
    after_run='printf after'
    start_run_to_key_wait
    keys x
    wait_for_end
    check_end 0
    expect_screen after '5 0'
    # What the script wrote after the run is still in blue.
    tmux_ capture-pane -p -e -t "$pane" | head -1 | grep -qF $'\e[44mafter'
    tmux_ capture-pane -p -S - -E -1 -t "$pane" | grep -q '^earlier output 1 '
}

@test "TERM=dumb: no clear, and the key is not echoed" {
    in_front='env TERM=dumb'
    # Written after the run: once it shows, so would an echo before it.
    after_run='printf end'
    for key in x Up; do
        echo "key: $key"
        start_run_to_key_wait
        keys "$key"
        wait_for_end
        check_end 0
        expect_screen "$(screen_after_typing 65; echo end)" '3 17'
    done
}

@test "a signal that ends the process, during the wait: the terminal put back, the run ended by that signal" {
    # Every signal whose default action ends the process, but SIGKILL, which
    # cannot be caught; those that dump core too.
    signals='HUP INT QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 PIPE ALRM TERM STKFLT
        XCPU XFSZ VTALRM PROF IO PWR SYS RTMIN RTMIN+1 RTMAX'
    # qemu-user keeps the first two real-time signals of the host for itself:
    # sent from outside, they end the emulator before the program sees them.
    [ "${TIMBANG_QEMU_USER:-0}" != 1 ] || signals=$(echo $signals | sed 's/ RTMIN RTMIN+1 / /')
    for signal in $signals; do
        echo "signal: $signal"
        start_run_to_key_wait
        kill -s "$signal" "$(cat "$run/pid")"
        wait_for_end
        check_end $((128 + $(kill -l "$signal")))
    done
}

@test "a signal ignored when the run began (as under nohup) stays ignored during the wait" {
    before_run="trap '' HUP"
    start_run_to_key_wait
    kill -s HUP "$(cat "$run/pid")"
    keys x
    wait_for_end
    check_end 0
}

@test "Ctrl-C while the weight is typed ends the run at once, with no verdict" {
    after_run='printf end'
    start_run
    wait_for_prompt
    keys 6 C-c
    wait_for_end
    check_end 130
    wait_until 'the end' screen_has end
    screen_has 'Masukkan berat anda dalam (cm):'
    screen_lacks 'Keputusanya'
    screen_lacks 'Design by zUq'
}

@test "standard output to a file: the screen shows none of it, the file has it before each wait" {
    redirections='>out'
    start_run
    # Typed blind; the person might be reading the file.
    cp "$transcripts/passable.out" "$dir/want"
    head -c $((49 + 48 + 49 + 32)) "$dir/want" >"$dir/head"
    wait_until 'the prompt in the file' cmp -s "$dir/head" "$run/out"
    keys 65 Enter
    wait_for_key_wait
    expect_screen 65 '0 1'
    cmp "$dir/want" "$run/out"
    keys x
    wait_for_end
    check_end 0
    expect_cleared
    cmp "$dir/want" "$run/out"
}

@test "standard input from a file: the verdict right below the prompt, the key from the terminal" {
    printf '65\n' >"$dir/in"
    redirections="<'$dir/in'"
    start_run
    wait_for_key_wait
    expect_screen "$(screen_after_typing '' | sed -e '4s/ $//' -e 5d)" '0 16'
    keys x
    wait_for_end
    check_end 0
    expect_cleared
}

@test "stopped during the wait: the terminal put back while stopped, and taken again after fg" {
    # SIGSTOP cannot be caught: bash puts its own settings back, and the
    # wait must take the terminal again over them once it is continued.
    while IFS='|' read -r shell signal; do
        echo "shell: $shell, signal: $signal"
        # shellcheck disable=SC2086
        start_shell $shell
        note_settings before
        type_line "$(program_line)"
        wait_for_prompt
        keys 65 Enter
        wait_for_key_wait
        kill -s "$signal" "$(cat "$run/pid")"
        wait_until 'the stop' stopped
        wait_until "the shell's report" screen_has 'Stopped'
        note_settings stopped
        same_settings before stopped
        type_line fg
        # Raw again, with no echo: one key ends the wait, and the screen is
        # cleared before the shell's next prompt.
        wait_for_key_wait
        keys x
        expect_screen '$' '2 0'
        type_line 'echo "ended $?"'
        wait_until 'the status' screen_has 'ended 0'
        note_settings after
        same_settings before after
    done <<'ROWS'
dash|TSTP
dash|TTIN
dash|TTOU
bash --norc --noprofile|STOP
ROWS
}

@test "a run stopped in the background on taking the terminal ends on kill, as the shell reports" {
    printf '65\n' >"$dir/in"
    # dash's kill leaves a stopped job stopped, whatever the program, until
    # it is continued; bash's kill continues it itself.
    while IFS='|' read -r shell signal report; do
        echo "shell: $shell, signal: $signal"
        # shellcheck disable=SC2086
        start_shell $shell
        note_settings before
        type_line "$(program_line) <'$dir/in' &"
        wait_until 'the PID' has_pid
        wait_until 'the stop' stopped
        if [ "$shell" = dash ]; then
            type_line "kill -s $signal %1; kill -s CONT %1"
        else
            type_line "kill -s $signal %1"
        fi
        wait_until 'the end of the run' gone
        wait_until "the shell's report" jobs_report "$report"
        note_settings after
        same_settings before after
    done <<'ROWS'
dash|TERM|Terminated
dash|HUP|Hangup
dash|INT|Interrupt
bash --norc --noprofile|TERM|Terminated
bash --norc --noprofile|HUP|Hangup
ROWS
}

@test "a closed standard stream: the same exit status and messages as with no terminal" {
    printf '65\n' >"$dir/65"
    printf 'abc\n' >"$dir/abc"
    mkdir "$dir/no-terminal"
    # A closed standard output is an output lost: the run says so and ends at
    # once, with no key to wait for. Any other closed stream, a key as usual.
    while IFS='|' read -r closed want_status key_wait; do
        redirections="$closed"
        echo "redirections: $redirections"
        # With no terminal: in a session of its own, as in the pipe tests.
        local status=0
        (cd "$dir/no-terminal" && rm -f err && eval "exec timeout 60 setsid -w $TIMBANG $redirections") || status=$?
        [ "$status" -eq "$want_status" ] || { echo "with no terminal: status $status"; return 1; }
        # In the terminal: no message on the screen, the wait and the key.
        start_run
        if [ "$key_wait" = wait ]; then
            wait_for_key_wait
            screen_lacks 'Berat'
            keys x
        fi
        wait_for_end
        screen_lacks 'Berat'
        check_end "$want_status"
        if [ -e "$dir/no-terminal/err" ]; then
            cmp "$dir/no-terminal/err" "$run/err" || { echo "in the terminal: $(cat "$run/err")"; return 1; }
        fi
    done <<ROWS
<'$dir/65' >&- 2>err|2|none
<&- 2>err|1|wait
<'$dir/abc' 2>&-|1|wait
ROWS
}

@test "a run in an orphaned background group writes no clear" {
    printf '65\n' >"$dir/in"
    start_shell
    note_settings before
    # sh ends at once, leaving its background child in a group with no shell
    # to bring it to the foreground. The child waits for the interactive
    # shell to take the terminal back, so that the run is in the background
    # by then, and cannot take the terminal.
    {
        echo '('
        echo '    while read -r stat </proc/self/stat && set -- ${stat##*) } && [ "$3" = "$6" ]; do sleep 0.01; done'
        echo "    $(program_line) <'$dir/in'"
        echo '    echo $? >status.part && mv status.part status'
        echo ') &'
    } >"$run/orphan"
    type_line 'sh orphan'
    wait_for_end
    [ "$(cat "$run/status")" = 0 ]
    type_line 'echo "af""ter"'
    wait_until 'the echo' eval 'screen | grep -qx after'
    # The screen as the run left it, with the shell's command line above.
    screen_has '$ sh orphan'
    screen_has 'Terima Kasih Kerana Menggunakan Program ini :)'
    note_settings after
    same_settings before after
}

@test "standard output and error one file: the message in the verdict line's place" {
    # >out 2>&1, the entry typed blind; and nohup, which takes its input
    # from /dev/null and appends both streams to nohup.out.
    while IFS='|' read -r how file outcome; do
        echo "run: $how"
        in_front='' redirections=''
        case $how in
        nohup) in_front='nohup' ;;
        *) redirections=$how ;;
        esac
        start_run
        [ "$how" = nohup ] || keys abc Enter
        wait_for_key_wait
        keys x
        wait_for_end
        check_end 1
        cmp "$transcripts/$outcome.both" "$run/$file" || { diff "$transcripts/$outcome.both" "$run/$file" || true; return 1; }
    done <<'ROWS'
>out 2>&1|out|not_a_number
nohup|nohup.out|no_weight
ROWS
}

@test "a terminal left non-blocking, raw, -icanon -icrnl or with MIN 0: the verdict of the entry typed, the settings kept" {
    # What a crashed program may leave behind. Non-blocking: on the open file
    # that 0, 1 and 2 share with the shell, and cleared again after the run
    # so that the script can read what is left for the shell.
    while IFS='|' read -r shell state; do
        echo "shell: $shell, terminal: $state"
        script_shell=$shell
        case $state in
        non-blocking)
            before_run='' in_front="$nonblocking 0"
            after_run="$nonblocking --off 0 true" ;;
        *) before_run="stty $state" in_front='' after_run='' ;;
        esac
        start_run
        wait_until 'the prompt' joined_screen_has 'Masukkan berat anda dalam (cm): '
        # Nothing typed yet is no entry.
        sleep 0.3
        ! joined_screen_has 'Tiada berat'
        keys 65 Enter
        wait_for_key_wait
        wait_until 'the verdict' joined_screen_has '!! Keputusanya  Boleh tahan aa'
        keys x
        wait_for_end
        check_end 0
        expect_cleared
    done <<'ROWS'
dash|non-blocking
dash|raw -echo
dash|-icanon -icrnl
dash|-icanon min 0 time 0
bash|non-blocking
bash|raw -echo
bash|-icanon -icrnl
bash|-icanon min 0 time 0
ROWS
}

@test "standard output through tee: the prompt before anything is typed, the thank-you before the key" {
    for shell in dash bash; do
        echo "shell: $shell"
        script_shell=$shell
        redirections='| tee log'
        start_run
        wait_for_prompt
        [ "$(cursor)" = '32 3' ] || { echo "cursor at $(cursor)"; screen; return 1; }
        keys 65 Enter
        wait_for_key_wait
        expect_screen "$(screen_after_typing 65)" '0 17'
        keys x
        wait_for_end
        check_end 0
        expect_cleared
        cp "$transcripts/passable.out" "$dir/want"
        cmp "$dir/want" "$run/log"
    done
}

@test "a message after output that a pipe's reader shows on the same screen: the screen in the dialogue's order" {
    # The message goes to the terminal itself, the output through cat: the
    # run gives cat the time to show what it wrote before the message.
    printf 'abc\n' >"$dir/abc"
    for shell in dash bash; do
        echo "shell: $shell"
        script_shell=$shell
        redirections="<'$dir/abc' | cat"
        start_run
        wait_for_key_wait
        expect_screen "$(sed 's/ *$//' "$transcripts/not_a_number.both")" "0 $(wc -l <"$transcripts/not_a_number.both")"
        keys x
        wait_for_end
        check_end 0  # cat's status: the pipe's last command
        expect_cleared
    done
}

@test "SIGTTIN and SIGTTOU ignored, a run in the background: no wait, and the shell's next command echoes with its settings" {
    # The run can then neither be stopped as a reader in the background nor
    # take the terminal from the shell.
    printf '65\n' >"$dir/in"
    for shell in dash 'bash --norc --noprofile'; do
        echo "shell: $shell"
        # shellcheck disable=SC2086
        start_login_shell $shell
        note_settings before
        type_line "trap '' TTIN TTOU"
        type_line "$(program_line) <'$dir/in' >/dev/null &"
        wait_until 'the PID' has_pid
        wait_until 'the end of the run' gone
        type_line 'echo "ne""xt"'
        wait_until 'the echo' eval 'screen | grep -qx next'
        screen_has '$ echo "ne""xt"'
        note_settings after
        same_settings before after
    done
}

@test "settings another process changes during the wait stay; what the wait changed is put back" {
    # stty from another terminal turns on flags the wait leaves alone (ixany,
    # tostop, echonl) and flags that it turns off itself (istrip, inlcr); the
    # script notes them, turns them off and notes the rest.
    local changed='ixany tostop echonl istrip inlcr'
    after_run="stty -a >after-all; stty $(printf -- ' -%s' $changed); stty -g >after-undone"
    for shell in dash bash; do
        echo "shell: $shell"
        script_shell=$shell
        start_run_to_key_wait
        # shellcheck disable=SC2086
        stty -F "$tty" $changed
        keys x
        wait_for_end
        [ "$(cat "$run/status")" = 0 ]
        for setting in $changed; do
            tr '\n;' '  ' <"$run/after-all" | grep -qE "(^| )$setting( |$)" || { echo "$setting undone:"; cat "$run/after-all"; return 1; }
        done
        cmp "$run/before" "$run/after-undone"
    done
}

@test "a key held down, repeated every 20 ms, ends the wait while it is still held" {
    for shell in dash bash; do
        echo "shell: $shell"
        script_shell=$shell
        start_run_to_key_wait
        # tmux types what the command writes, byte by byte, for 6 seconds,
        # then the command notes that it is done.
        tmux_ pipe-pane -I -t "$pane" \
            "perl -e '\$| = 1; for (1 .. 300) { print q(x); select(undef, undef, undef, 0.02) }'; touch '$run/fed'"
        wait_for_end
        [ ! -e "$run/fed" ] || { echo "the wait ended only when the key was let go"; return 1; }
        tmux_ pipe-pane -t "$pane"
        [ "$(cat "$run/status")" = 0 ]
        cmp "$run/before" "$run/after"
    done
}

@test "a terminal that goes away, during the entry or the wait: the run ends as by its hangup, status 129" {
    # The script outlives the hangup to note the status, and then ends. A
    # trap, unlike ignoring SIGHUP, does not pass on to the program.
    before_run='trap : HUP'
    after_run='mv status.part status; exit'
    cp "$transcripts/passable.out" "$dir/want"
    head -c $((49 + 48 + 49 + 32)) "$dir/want" >"$dir/head"
    while read -r shell phase; do
        echo "shell: $shell, phase: $phase"
        script_shell=$shell
        pane=''
        if [ "$phase" = entry ]; then
            # Into a file, which shows that the run ends there, as the
            # hangup ends it: nothing follows the prompt.
            redirections='>out'
            start_run
            wait_until 'the prompt in the file' cmp -s "$dir/head" "$run/out"
        else
            redirections=''
            start_run_to_key_wait
        fi
        tmux_ kill-pane -t "$pane"
        wait_for_end
        [ "$(cat "$run/status")" = 129 ] || { echo "status $(cat "$run/status")"; return 1; }
        [ "$phase" = wait ] || cmp "$dir/head" "$run/out"
    done <<'ROWS'
dash entry
dash wait
bash entry
bash wait
ROWS
}

# Several runs at once, one window each: select_run makes run number $1 the
# one the helpers above (keys, screen, check_end...) work on.
declare -A run_panes run_ttys
note_run() { run_panes[$runs]=$pane run_ttys[$runs]=$tty; }
select_run() { run=$dir/run$1 pane=${run_panes[$1]} tty=${run_ttys[$1]}; }
# Whether the line of the screen that holds $1, its wrapped lines joined,
# ends with $2 (then blanks: joined, a line keeps those at its end, and an
# erased character leaves one).
joined_line_ends() { tmux_ capture-pane -p -J -t "$pane" | grep -F -- "$1" | grep -q -- "$2 *\$"; }

@test "in every state another program left the terminal, the entry is the whole line, echoed and erasable, and a fresh key ends the wait" {
    # The states, and the ways of typing: the keys one at a time, 120 ms
    # apart (a space-separated list of tmux keys; LONG is a line of 600
    # bytes, typed at once), what the prompt's line shows once Enter is
    # pressed, and the verdict. The runs of one row go on at once, each in a
    # window of its own; every run is checked, and the test fails with the
    # list of those that went wrong.
    local states=('' 'raw' 'raw -echo' '-icanon' '-echo' '-icrnl' 'igncr' '-icanon min 5 time 0' '-icanon min 0 time 5')
    local long
    long="65 $(printf 'abc %.0s' $(seq 149))"
    [ ${#long} -eq 599 ]
    # shellcheck disable=SC2034 # read as ${!verdict}, by the row's name
    local verdict_passable='!! Keputusanya  Boleh tahan aa' verdict_great='!! Keputusanya  pergh.. caya lah'
    local failures=()
    while IFS='|' read -r typing shown verdict; do
        for shell in dash bash; do
            script_shell=$shell
            local first=$((runs + 1)) i state key
            local -A failed=()
            for state in "${states[@]}"; do
                before_run=${state:+"stty $state"}
                start_run
                note_run
            done
            for ((i = first; i <= runs; i++)); do
                select_run $i
                wait_until 'the prompt' joined_screen_has 'Masukkan berat anda dalam (cm): '
            done
            for key in $typing; do
                for ((i = first; i <= runs; i++)); do
                    select_run $i
                    if [ "$key" = LONG ]; then keys -l "$long"; else keys "$key"; fi
                done
                sleep 0.12
            done
            for ((i = first; i <= runs; i++)); do
                select_run $i
                if ! wait_until 'the verdict' joined_screen_has "${!verdict}"; then
                    failed[$i]='no verdict'
                elif ! wait_for_key_wait; then
                    failed[$i]='no key wait'
                elif [ -n "$shown" ] && ! joined_line_ends 'Masukkan berat anda dalam (cm): ' "(cm): $shown"; then
                    failed[$i]="the entry's line does not end with '$shown'"
                fi
            done
            # Nothing of the line is left to end the wait.
            sleep 0.3
            for ((i = first; i <= runs; i++)); do
                select_run $i
                [ -z "${failed[$i]:-}" ] || continue
                if ! not_ended; then
                    failed[$i]='the wait ended with no fresh key'
                elif ! joined_screen_has "${!verdict}"; then
                    failed[$i]='the verdict wiped'
                else
                    keys x
                fi
            done
            for ((i = first; i <= runs; i++)); do
                select_run $i
                if [ -z "${failed[$i]:-}" ]; then
                    wait_for_end && check_end 0 && expect_cleared || failed[$i]='no end as it should be'
                fi
                [ -z "${failed[$i]:-}" ] ||
                    failures+=("$shell, terminal ${states[i - first]:-as it is}, typed $typing: ${failed[$i]}")
            done
        done
    done <<'ROWS'
7 2 . 5 Space k g Enter|72.5 kg|verdict_great
6 5 Space Enter|65|verdict_passable
6 5 5 BSpace Enter|65|verdict_passable
LONG Enter||verdict_passable
ROWS
    [ ${#failures[@]} -eq 0 ] || { printf '%s\n' "${failures[@]}"; return 1; }
}

@test "with no controlling terminal, the rest of a long entry's line is read with it, and never reaches the shell" {
    for shell in dash 'bash --norc --noprofile'; do
        echo "shell: $shell"
        # shellcheck disable=SC2086
        start_shell $shell
        # setsid: no controlling terminal, so no key wait; the standard
        # streams still the terminal.
        type_line "setsid -w $TIMBANG; echo \"ended \$?\""
        wait_for_prompt
        keys -l "65$(printf '%520s' '')echo INJECTED"
        keys Enter
        wait_until 'the end of the run' eval 'screen | grep -q "^ended [0-9]"'
        type_line 'echo "ne""xt"'
        wait_until 'the echo' eval 'screen | grep -qx next'
        screen_has 'ended 0'
        ! screen | grep -qx INJECTED || { echo 'the rest of the line ran as a command:'; screen; return 1; }
    done
}

@test "with 1,100 descriptors inherited, the key wait and the clear still work" {
    # The terminal's own descriptor then lies beyond what select can watch:
    # every number below it is taken. ($^F: perl's descriptors up to it stay
    # open across exec.)
    in_front="perl -e '\$^F = 2000; my @files; push @files, POSIX::dup(0) // die while @files < 1100; exec @ARGV or die' -MPOSIX --"
    for shell in dash bash; do
        echo "shell: $shell"
        script_shell=$shell
        start_run_to_key_wait
        # The terminal's descriptor, the last opened, is the highest.
        [ "$(ls "/proc/$(cat "$run/pid")/fd" | sort -n | tail -1)" -gt 1100 ]
        sleep 0.3
        not_ended
        keys x
        wait_for_end
        check_end 0
        expect_cleared
    done
}

@test "a standard output that fails at the first write: the reason at once, status 2, no entry and no key waited for" {
    # A pipe with no reader, SIGPIPE ignored.
    in_front="perl -e 'pipe(R, W); close R; open STDOUT, \">&\", \\*W; close W; \$SIG{PIPE} = q(IGNORE); exec @ARGV or die' --"
    for shell in dash bash; do
        echo "shell: $shell"
        script_shell=$shell
        start_run
        wait_for_end
        check_end 2
        expect_screen "timbang: gagal menulis output standard: Broken pipe" '0 1'
    done
}

# The entry's mode: a line that the terminal edits and echoes.
entry_mode() {
    local settings flag
    settings=" $(stty -F "$tty" -a | tr '\n' ' ') "
    for flag in icanon echo isig icrnl; do
        case $settings in *" $flag "*) ;; *) return 1 ;; esac
    done
}

@test "a signal while the weight is typed at a terminal left raw: the run ends by it, the terminal left raw as it was" {
    before_run='stty raw -echo'
    while IFS='|' read -r how want_status; do
        echo "signal: $how"
        start_run
        wait_until 'the prompt' joined_screen_has 'Masukkan berat anda dalam (cm): '
        keys 6
        wait_until "the entry's mode" entry_mode
        case $how in
        C-*) keys "$how" ;;
        *) kill -s "$how" "$(cat "$run/pid")" ;;
        esac
        wait_for_end
        [ "$(cat "$run/status")" = "$want_status" ] || { echo "status $(cat "$run/status")"; return 1; }
        # The line typed so far is left to the shell, as any program ended
        # while a line is typed leaves it; Ctrl-C drops it.
        same_settings before after
    done <<'ROWS'
C-c|130
TERM|143
HUP|129
ROWS
}

@test "stopped while the weight is typed at a terminal left raw: raw while stopped, the entry's mode again after fg" {
    start_shell bash --norc --noprofile
    type_line 'stty raw -echo'
    note_settings before
    type_line "$(program_line)"
    wait_until 'the prompt' joined_screen_has 'Masukkan berat anda dalam (cm): '
    keys 6 5
    wait_until "the entry's mode" entry_mode
    keys C-z
    wait_until 'the stop' stopped
    wait_until "the shell's report" screen_has 'Stopped'
    note_settings stopped
    same_settings before stopped
    type_line fg
    wait_until "the entry's mode" entry_mode
    # Ctrl-Z dropped the line typed before it, as it does at any command.
    keys 7 2 Enter
    wait_until 'the verdict' joined_screen_has '!! Keputusanya  pergh.. caya lah'
    wait_for_key_wait
    keys x
    wait_until 'the end of the run' gone
    note_settings after
    same_settings before after
}

# Whether the shell's jobs report the run as stopped for input from the
# terminal, as `cat &` is; bash says only that it is stopped.
stopped_for_input() {
    local report='Stopped (tty input)'
    case $shell in bash*) report=Stopped ;; esac
    stopped && jobs_report "$report"
}
# Brings the run to the foreground, types 65 at it and presses a key at the
# wait; then the shell says how it ended.
fg_and_weigh() {
    type_line fg
    wait_until "the entry's mode" entry_mode
    keys 65 Enter
    wait_until 'the verdict' screen_has '!! Keputusanya  Boleh tahan aa'
    wait_for_key_wait
    keys x
    wait_until 'the end of the run' gone
    type_line 'echo "ended $?"'
    wait_until 'the status' screen_has 'ended 0'
    screen_lacks 'gagal membaca'
}

@test "at a login shell, a run in the background stops as a reader there, and fg goes on with the entry" {
    while IFS='|' read -r shell before; do
        echo "shell: $shell, before: $before"
        # shellcheck disable=SC2086
        start_login_shell $shell
        note_settings before
        [ -z "$before" ] || type_line "$before"
        type_line "$(program_line) &"
        wait_until 'the PID' has_pid
        wait_until 'the stop' stopped
        # A command typed at the shell meanwhile is the shell's.
        type_line 'echo "ne""xt"'
        wait_until 'the echo' eval 'screen | grep -qx next'
        wait_until "the shell's report" stopped_for_input
        fg_and_weigh
        note_settings after
        same_settings before after
    done <<'ROWS'
dash|
dash|trap '' TTOU
bash --norc --noprofile|
bash --norc --noprofile|trap '' TTOU
ROWS
}

@test "at a login shell, a run stopped in the entry and sent on in the background stops again, and fg goes on" {
    for shell in dash 'bash --norc --noprofile'; do
        echo "shell: $shell"
        # shellcheck disable=SC2086
        start_login_shell $shell
        note_settings before
        type_line "$(program_line)"
        wait_for_prompt
        keys C-z
        wait_until 'the stop' stopped
        wait_until "the shell's report" screen_has 'Stopped'
        type_line bg
        # Continued in the background, it stops at once, before a command
        # typed at the shell can meet it reading.
        type_line 'echo "ne""xt"'
        wait_until 'the echo' eval 'screen | grep -qx next'
        wait_until "the shell's report" stopped_for_input
        fg_and_weigh
        note_settings after
        same_settings before after
    done
}

@test "at a login shell, a run that reaches the key wait in the background stops there, and fg waits for the key" {
    printf '65\n' >"$dir/in"
    while IFS='|' read -r shell before; do
        echo "shell: $shell, before: $before"
        # shellcheck disable=SC2086
        start_login_shell $shell
        note_settings before
        [ -z "$before" ] || type_line "$before"
        type_line "$(program_line) <'$dir/in' &"
        wait_until 'the PID' has_pid
        wait_until 'the thank-you' screen_has 'Terima Kasih Kerana Menggunakan Program ini :)'
        wait_until "the shell's report" stopped_for_input
        type_line fg
        wait_for_key_wait
        keys x
        wait_until 'the end of the run' gone
        expect_screen '$' '2 0'
        type_line 'echo "ended $?"'
        wait_until 'the status' screen_has 'ended 0'
        note_settings after
        same_settings before after
    done <<'ROWS'
dash|
dash|trap '' TTOU
bash --norc --noprofile|
bash --norc --noprofile|trap '' TTOU
ROWS
}

@test "a paste larger than the terminal's buffer: its rest does not end the wait, a key after it does" {
    # 1,370 lines of 65, 4,110 bytes: more than the terminal holds, so that
    # the rest arrives once the wait has begun.
    perl -e 'print "65\n" x 1370' >"$dir/paste"
    [ "$(wc -c <"$dir/paste")" -eq 4110 ]
    for shell in dash bash; do
        echo "shell: $shell"
        script_shell=$shell
        start_run
        wait_for_prompt
        tmux_ load-buffer -b paste "$dir/paste"
        tmux_ paste-buffer -b paste -t "$pane"
        wait_for_key_wait
        sleep 0.5
        not_ended
        keys x
        wait_for_end
        check_end 0
        expect_cleared
    done
}

@test "what a crashed program leaves: a terminal made raw without IEXTEN, bracketed paste on; the entry as at a shell's line" {
    # Ctrl-W erases the word before it; the paste's markers are no part of
    # the entry.
    while IFS='|' read -r state typing; do
        echo "left: $state, typed: $typing"
        before_run=$state
        start_run
        wait_until 'the prompt' joined_screen_has 'Masukkan berat anda dalam (cm): '
        wait_until "the entry's mode" entry_mode
        eval "$typing"
        wait_until 'the verdict' joined_screen_has '!! Keputusanya  Boleh tahan aa'
        wait_for_key_wait
        keys x
        wait_for_end
        check_end 0
        expect_cleared
    done <<'ROWS'
stty raw -echo -iexten|keys abc C-w 6 5 Enter
stty raw -echo -iexten|keys 6 C-v 5 Enter
printf '\033[?2004h'|printf 65 >"$dir/65"; tmux_ load-buffer -b p "$dir/65"; tmux_ paste-buffer -p -b p -t "$pane"; keys Enter
printf '\033[?2004h'|printf 6 >"$dir/6"; tmux_ load-buffer -b p "$dir/6"; tmux_ paste-buffer -p -b p -t "$pane"; keys 5 Enter
ROWS
}

@test "with no descriptor left to open the terminal (ulimit -n 3), the key wait and the clear use a standard stream" {
    in_front="sh -c 'ulimit -n 3 && exec \"\$@\"' sh"
    # A program whose loader must open a shared library (a sanitizer's
    # runtime) cannot start at all with three descriptors: nothing of the
    # program's own is then left to try.
    # shellcheck disable=SC2086 # TIMBANG is a command line
    if ! (ulimit -n 3 && exec $TIMBANG --version) >/dev/null 2>&1; then
        skip "the program cannot start with three descriptors: its loader needs one more"
    fi
    for shell in dash bash; do
        echo "shell: $shell"
        script_shell=$shell
        start_run_to_key_wait
        sleep 0.3
        not_ended
        keys x
        wait_for_end
        check_end 0
        expect_cleared
    done
}
