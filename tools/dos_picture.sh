#!/bin/sh
# Makes the README's picture of a run in DOSBox, docs/pictures/dos.png: the
# DOS build's TIMBANG.COM typed at DOSBox's prompt, weighing 72.5, at the
# key wait; a screenshot of DOSBox's window in an Xvfb display of its own,
# the keys typed by xdotool. SCRREC (the DOS tests' screen recorder) tells
# when the run waits for the entry and for the key, so that the picture is
# of the whole screen, never of one still being drawn.
#
#   tools/dos_picture.sh [BUILD]
# BUILD is the DOS build, build-dos by default (TIMBANG.COM, and SCRREC.COM
# in tests/dos-tools/: built with its tests).
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-dos}
for tool in dosbox Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null 2>&1 || { echo "dos_picture.sh needs $tool" >&2; exit 1; }
done
for file in "$build/TIMBANG.COM" "$build/tests/dos-tools/SCRREC.COM"; do
    [ -f "$file" ] || { echo "no $file: build the DOS build with its tests first" >&2; exit 1; }
done

scratch=$(mktemp -d)
runner='' xvfb=''
cleanup() {
    # The runner ends DOSBox by its process id when it is ended.
    [ -z "$runner" ] || { kill -TERM "$runner" 2>/dev/null || true; wait "$runner" 2>/dev/null || true; }
    [ -z "$xvfb" ] || { kill -TERM "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir "$scratch/c"
cp "$build/TIMBANG.COM" "$build/tests/dos-tools/SCRREC.COM" "$scratch/c/"
# With ECHO on, DOSBox shows its prompt and the command, as if typed.
printf '@ECHO OFF\r\nSCRREC /W WAIT.TXT\r\nCLS\r\nECHO ON\r\nTIMBANG\r\n@ECHO OFF\r\n' >"$scratch/c/RUN.BAT"

Xvfb -displayfd 5 -screen 0 800x600x24 -nolisten tcp 5>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
tries=0
until [ -s "$scratch/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { cat "$scratch/xvfb.log" >&2; exit 1; }
    sleep 0.05
done
DISPLAY=:$(cat "$scratch/display")
export DISPLAY
tests/dos/run_dosbox.sh --limit 60 "$scratch/c" RUN.BAT 2>"$scratch/dosbox.log" &
runner=$!
window=$(timeout 30 xdotool search --sync --name '^DOSBox' | head -n 1)

# Waits until SCRREC's record, whole, shows the text $1.
wait_for() {
    tries=0
    until [ -f "$scratch/c/WAIT.TXT" ] && cp "$scratch/c/WAIT.TXT" "$scratch/record" &&
        [ "$(tail -n 1 "$scratch/record" | tr -d '\r')" = end ] && grep -qF "$1" "$scratch/record"; do
        tries=$((tries + 1))
        [ "$tries" -lt 600 ] || { echo "dos_picture.sh: the screen never showed: $1" >&2; cat "$scratch/dosbox.log" >&2; exit 1; }
        sleep 0.05
    done
}
wait_for 'Masukkan berat anda dalam (cm): '
xdotool windowfocus --sync "$window"
xdotool type --delay 60 '72.5'
xdotool key Return
wait_for 'Terima Kasih Kerana Menggunakan Program ini :)'
# DOSBox blinks the cursor, about twice a second: a shot catches it lit or
# not by chance. Of a dozen shots over more than a blink's cycle, the darkest
# is one without it, the same screen at every run.
darkest='' least=''
for shot in 1 2 3 4 5 6 7 8 9 10 11 12; do
    import -window "$window" "$scratch/shot-$shot.png"
    mean=$(convert "$scratch/shot-$shot.png" -format '%[fx:mean]' info:)
    if [ -z "$least" ] || awk -v mean="$mean" -v least="$least" 'BEGIN { exit !(mean < least) }'; then
        least=$mean darkest=$scratch/shot-$shot.png
    fi
    sleep 0.1
done
xdotool key x
wait "$runner" || { cat "$scratch/dosbox.log" >&2; exit 1; }
runner=''

mkdir -p docs/pictures
convert "$darkest" -colors 8 -strip -define png:exclude-chunks=date,time docs/pictures/dos.png
ls -l docs/pictures/dos.png
