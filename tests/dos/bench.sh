#!/bin/bash
# The DOS program's time in DOSBox beside the least a reader of its input
# takes, side by side in one DOSBox start:
#
#   tests/dos/bench.sh TOOLS_DIR PROGRAM.COM [PROGRAM.COM...]
#
# For each input (none; 1 MB of blanks, of digits, of zeros, each with no
# line end) it times, ROUNDS times (environment; 5 unless given), each
# PROGRAM as `PROGRAM <IN >NUL` and `DOSBENCH /R <IN` (512-byte reads to the
# end, nothing done with them), by the PC's timer (DOSBENCH /T), and prints
# the median of each in milliseconds, and each program's time over the
# reader's. The empty input shows what a run costs whatever its input: the
# start, the texts, and the key wait, whose key SCRREC /K gives after
# recording the screen to a file. DOSBox runs headless at cycles=max: the
# figures are the host's, and move with its load.
set -eu
[ $# -ge 2 ] || { echo "usage: bench.sh TOOLS_DIR PROGRAM.COM [PROGRAM.COM...]" >&2; exit 2; }
tools=$1
shift
rounds=${ROUNDS:-5}
dos_dir=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$tools/SCRREC.COM" "$tools/DOSBENCH.COM" "$work/"
programs=''
number=0
for program in "$@"; do
    number=$((number + 1))
    cp "$program" "$work/P$number.COM"
    programs="$programs P$number"
done
size=$((1024 * 1024))
: >"$work/EMPTY.TXT"
head -c "$size" /dev/zero | tr '\0' ' ' >"$work/BLANKS.TXT"
head -c "$size" /dev/zero | tr '\0' '7' >"$work/DIGITS.TXT"
head -c "$size" /dev/zero | tr '\0' '0' >"$work/ZEROS.TXT"
inputs='EMPTY BLANKS DIGITS ZEROS'
{
    echo '@ECHO OFF'
    echo 'SCRREC /K WAIT.TXT'
    for ((round = 1; round <= rounds; ++round)); do
        for input in $inputs; do
            for program in $programs; do
                echo "DOSBENCH /T >>$program${input:0:1}.TXT"
                echo "$program <$input.TXT >NUL"
                echo "DOSBENCH /T >>$program${input:0:1}.TXT"
            done
            echo "DOSBENCH /T >>R${input:0:1}.TXT"
            echo "DOSBENCH /R <$input.TXT"
            echo "DOSBENCH /T >>R${input:0:1}.TXT"
        done
    done
} | sed 's/$/\r/' >"$work/BENCH.BAT"
DISPLAY='' "$dos_dir/run_dosbox.sh" --limit 900 "$work" BENCH.BAT

# The median of the differences of each pair of lines of file $1, in ms.
median_ms() {
    tr -d '\r' <"$1" | paste - - | awk '{ print ($2 - $1) * 1000 / 1193182 }' | sort -n |
        awk '{ v[NR] = $1 } END { printf "%.0f", v[int((NR + 1) / 2)] }'
}
printf '%-8s %10s' input 'reader ms'
for program in $programs; do printf ' %8s %6s' "$program ms" ratio; done
echo
for input in $inputs; do
    reader=$(median_ms "$work/R${input:0:1}.TXT")
    printf '%-8s %10s' "$input" "$reader"
    for program in $programs; do
        ms=$(median_ms "$work/$program${input:0:1}.TXT")
        printf ' %8s %6s' "$ms" "$(awk -v p="$ms" -v r="$reader" 'BEGIN { printf "%.2f", p / (r > 0 ? r : 1) }')"
    done
    echo
done
