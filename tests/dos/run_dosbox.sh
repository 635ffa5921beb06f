#!/bin/sh
# Runs a batch file in DOSBox and waits for DOSBox to end, within a time
# limit.
#
#   tests/dos/run_dosbox.sh [--limit SECONDS] DIR BATCH
#
# DIR is mounted as drive C:, BATCH (a file in DIR) is run from there, and
# DOSBox exits after it. With DISPLAY set, DOSBox opens its window there
# (an Xvfb of the test's own); without, it runs headless, on SDL's dummy
# video driver, which has no keyboard.
#
# DOSBox ignores SIGTERM: at the limit (60 s unless given), and when this
# script is ended by a signal, DOSBox is ended by its process id with
# SIGKILL. Exit status: 0 when DOSBox ended by itself, 124 at the limit,
# 125 when DOSBox is not installed; DOSBox's own status otherwise. Its log
# is on the standard error when it did not end well.
set -eu
limit=60
if [ "${1:-}" = --limit ]; then
    limit=$2
    shift 2
fi
[ $# -eq 2 ] || { echo "usage: run_dosbox.sh [--limit SECONDS] DIR BATCH" >&2; exit 2; }
dir=$(cd "$1" && pwd)
batch=$2
command -v dosbox >/dev/null 2>&1 || { echo "run_dosbox.sh: no dosbox installed" >&2; exit 125; }

scratch=$(mktemp -d)
pid=
end() {
    if [ -n "$pid" ]; then
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap end EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

{
    cat "$(dirname "$0")/dosbox.conf"
    echo '[autoexec]'
    echo "mount c \"$dir\""
    echo 'c:'
    echo "call $batch"
    echo 'exit'
} >"$scratch/dosbox.conf"

# DOSBox's home: it would write its own settings and captures under
# ~/.dosbox, and read a user's there.
if [ -z "${DISPLAY:-}" ]; then
    export SDL_VIDEODRIVER=dummy
fi
HOME=$scratch SDL_AUDIODRIVER=dummy dosbox -conf "$scratch/dosbox.conf" -noconsole \
    >"$scratch/log" 2>&1 </dev/null &
pid=$!

# Polled, so that the limit holds whatever DOSBox does; a tenth of a second
# is small beside a DOSBox start. An ended DOSBox is our zombie until it is
# waited for, which kill -0 does not tell from a running one.
running() {
    [ -r "/proc/$pid/stat" ] || return 1
    read -r _ _ state _ <"/proc/$pid/stat" || return 1
    [ "$state" != Z ]
}
ticks=$((limit * 10))
while running; do
    if [ "$ticks" -le 0 ]; then
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=
        echo "run_dosbox.sh: DOSBox still ran $batch after ${limit}s: ended by SIGKILL" >&2
        cat "$scratch/log" >&2
        exit 124
    fi
    ticks=$((ticks - 1))
    sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=
if [ "$status" -ne 0 ]; then
    echo "run_dosbox.sh: DOSBox ended with status $status" >&2
    cat "$scratch/log" >&2
fi
exit "$status"
