#!/bin/sh
# Starts (before the first test) or stops (after the last) the one wine
# server that every test of a Windows build runs its programs with.
# Usage: wine_server.sh start|stop WINE, with the environment of the
# emulator that runs the tests (WINEPREFIX...).
#
# Left to itself, wine's server ends as soon as its last program has, and
# closes its socket under a program that has just connected to it: that run
# fails with "wine client error: recvmsg: Connection reset by peer". The
# tests start runs one right after another, and several tests at once: a
# server kept from the first to the last closes under none of them. A new
# prefix is made here too, by one run, rather than by the first tests that
# happen to start together.
set -eu
action=$1
wine=$2
wineserver=${WINESERVER:-wineserver}

case $action in
start)
    # The server must run in the prefix, which a new build does not have yet.
    mkdir -p "${WINEPREFIX:-$HOME/.wine}"
    # A server that is still ending (one of the build's own runs) holds the
    # prefix until it is gone; a new one started before that would give way
    # to it, and the tests would run without.
    "$wineserver" -w
    # -p: never ends on its own. Back once the server takes connections.
    # Wine's processes that serve the prefix (services.exe...) start with
    # the first run, here, and last as long as the server. Their output
    # goes to a file: in the test's, CTest would wait for its end until the
    # server ended, after the last test.
    log=$PWD/wine-server.log
    "$wineserver" -p </dev/null >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
    # Makes or updates the prefix, through that server.
    "$wine" cmd.exe /c exit 0 </dev/null >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }
    ;;
stop)
    # Ends the server and whatever it still runs (nothing, once the tests
    # have ended), and waits for it to be gone.
    "$wineserver" -k || true
    "$wineserver" -w
    ;;
*)
    echo "usage: $0 start|stop WINE" >&2
    exit 2
    ;;
esac
