#!/bin/sh
# Makes the README's two pictures, docs/pictures/terminal.png and
# docs/pictures/page.png, from screenshots of real runs:
#   the terminal: the program in an 80x25 tmux pane, weighing 65, at the
#     key wait; the pane's text is drawn in DejaVu Sans Mono;
#   the page: the browser tests' screenshot of a run weighing 70 in Chromium
#     (build-web/tests/web-screenshots/chromium/, made by `ctest --preset web`).
# Both are made small (few colours, no metadata), so that they can be
# committed.
#
#   tools/pictures.sh [PROGRAM [SCREENSHOT]]
# PROGRAM defaults to build/timbang, SCREENSHOT to the browser tests' picture.
set -eu
cd "$(dirname "$0")/.."
program=${1:-build/timbang}
shot=${2:-build-web/tests/web-screenshots/chromium/verdict-70.png}
for tool in tmux convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "pictures.sh needs $tool" >&2; exit 1; }
done
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
mkdir -p docs/pictures

scratch=$(mktemp -d)
socket=$scratch/tmux
cleanup() {
    tmux -S "$socket" kill-server 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

# The pane runs the program and then holds its last screen until it is
# captured.
tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "TERM=xterm-256color PS1='$ ' sh -c 'printf \"\$ timbang\\n\"; exec \"$PWD/$program\"'"
wait_for() {
    tries=0
    until tmux -S "$socket" capture-pane -p | grep -qF "$1"; do
        tries=$((tries + 1))
        [ "$tries" -lt 200 ] || { echo "pictures.sh: the screen never showed: $1" >&2; exit 1; }
        sleep 0.05
    done
}
wait_for 'Masukkan berat anda dalam (cm):'
tmux -S "$socket" send-keys -l 65
tmux -S "$socket" send-keys Enter
wait_for 'Terima Kasih Kerana Menggunakan Program ini :)'
tmux -S "$socket" capture-pane -p >"$scratch/screen.txt"
tmux -S "$socket" send-keys q

# The text goes in as an argument: ImageMagick's default policy refuses to
# read it from a file. The screen holds no "%", which label: would expand.
convert -background '#101010' -fill '#d0d0d0' -font DejaVu-Sans-Mono -pointsize 13 \
    -bordercolor '#101010' -border 12 label:"$(cat "$scratch/screen.txt")" \
    -colors 8 -strip -define png:exclude-chunks=date,time docs/pictures/terminal.png

if [ -f "$shot" ]; then
    convert "$shot" -resize '720x>' -colors 32 -strip -define png:exclude-chunks=date,time docs/pictures/page.png
else
    echo "pictures.sh: no screenshot of the page at $shot (run ctest --preset web first); page.png kept" >&2
fi
ls -l docs/pictures
