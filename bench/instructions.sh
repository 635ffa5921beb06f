#!/bin/sh
# Instructions of a whole run, counted by valgrind's callgrind: timbang
# against bench/scanf_reader.c, each reading "65" and a line end from a file,
# with no terminal (setsid), so the key wait returns at once. The C program
# is counted twice: linked as cc links it by default (dynamically), and
# linked as timbang is by default, static-pie with packed relative
# relocations, so that the two start the same way.
# Usage: bench/instructions.sh path/to/timbang [work-directory]
set -eu
timbang=$(realpath "${1:?usage: bench/instructions.sh path/to/timbang [work-directory]}")
work=${2:-${TMPDIR:-/tmp}/timbang-bench}
here=$(dirname "$(realpath "$0")")
command -v valgrind >/dev/null 2>&1 || { echo "valgrind is missing: apt-get install -y valgrind" >&2; exit 1; }

mkdir -p "$work"
cc -O2 -o "$work/scanf_reader" "$here/scanf_reader.c"
cc -O2 -fPIE -static-pie -Wl,-z,pack-relative-relocs -o "$work/scanf_reader_static" "$here/scanf_reader.c"
printf '65\n' >"$work/one.txt"

# Prints the instructions of a whole run, and of them those within main:
# the rest is the start and the end of the process.
count() {
    setsid -w valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$1" \
        <"$work/one.txt" >/dev/null 2>"$work/callgrind.log" || true
    total=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/callgrind.log")
    in_main=$(callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind.out" 2>/dev/null |
        awk '{ for (i = 2; i <= NF; i++) if ($i ~ /:main$/) { gsub(",", "", $1); print $1; exit } }')
    echo "$total ${in_main:-0}"
}
c=$(count "$work/scanf_reader")
s=$(count "$work/scanf_reader_static")
t=$(count "$timbang")
awk -v c="$c" -v s="$s" -v t="$t" 'BEGIN {
    split(c, cc, " "); split(s, ss, " "); split(t, tt, " ")
    printf "%-28s %10s %10s %10s\n", "", "run", "main", "the rest"
    printf "%-28s %10d %10d %10d\n", "scanf_reader, dynamic", cc[1], cc[2], cc[1] - cc[2]
    printf "%-28s %10d %10d %10d\n", "scanf_reader, static-pie", ss[1], ss[2], ss[1] - ss[2]
    printf "%-28s %10d %10d %10d\n", "timbang", tt[1], tt[2], tt[1] - tt[2]
    printf "timbang / scanf_reader, dynamic     %.2f\n", tt[1] / cc[1]
    printf "timbang / scanf_reader, static-pie  %.2f\n", tt[1] / ss[1]
}'
