#!/bin/bash
# The DOS program's time in DOSBox beside the least a reader of its input
# takes, side by side in one DOSBox start:
#
#   tests/dos/bench.sh TIMBANG.COM TOOLS_DIR [ROUNDS]
#
# For each input of 1 MB (blanks, digits, zeros, each with no line end) it
# times, ROUNDS times (3 unless given), `TIMBANG <IN >NUL` and
# `DOSBENCH /R <IN` (512-byte reads to the end, nothing done with them),
# by the PC's timer (DOSBENCH /T), and prints the median of each in
# milliseconds and their ratio. DOSBox runs headless at cycles=max, so the
# figures are the host's; keys for the program's key wait come from SCRREC /K.
set -eu
[ $# -ge 2 ] || { echo "usage: bench.sh TIMBANG.COM TOOLS_DIR [ROUNDS]" >&2; exit 2; }
program=$1 tools=$2 rounds=${3:-3}
dos_dir=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/TIMBANG.COM"
cp "$tools/SCRREC.COM" "$tools/DOSBENCH.COM" "$work/"
size=$((1024 * 1024))
head -c "$size" /dev/zero | tr '\0' ' ' >"$work/BLANKS.TXT"
head -c "$size" /dev/zero | tr '\0' '7' >"$work/DIGITS.TXT"
head -c "$size" /dev/zero | tr '\0' '0' >"$work/ZEROS.TXT"
inputs='BLANKS DIGITS ZEROS'
{
    echo '@ECHO OFF'
    echo 'SCRREC /K WAIT.TXT'
    for ((round = 1; round <= rounds; ++round)); do
        for input in $inputs; do
            echo "DOSBENCH /T >>P$input.TXT"
            echo "TIMBANG <$input.TXT >NUL"
            echo "DOSBENCH /T >>P$input.TXT"
            echo "DOSBENCH /T >>R$input.TXT"
            echo "DOSBENCH /R <$input.TXT"
            echo "DOSBENCH /T >>R$input.TXT"
        done
    done
} | sed 's/$/\r/' >"$work/BENCH.BAT"
DISPLAY='' "$dos_dir/run_dosbox.sh" --limit 600 "$work" BENCH.BAT

# The median of the differences of each pair of lines of file $1, in ms.
median_ms() {
    tr -d '\r' <"$1" | paste - - | awk '{ print ($2 - $1) * 1000 / 1193182 }' | sort -n |
        awk '{ v[NR] = $1 } END { printf "%.0f", v[int((NR + 1) / 2)] }'
}
printf '%-8s %12s %12s %6s\n' input 'timbang ms' 'reader ms' ratio
for input in $inputs; do
    p=$(median_ms "$work/P$input.TXT")
    r=$(median_ms "$work/R$input.TXT")
    printf '%-8s %12s %12s %6s\n' "$input" "$p" "$r" "$(awk -v p="$p" -v r="$r" 'BEGIN { printf "%.2f", p / (r > 0 ? r : 1) }')"
done
