#!/bin/sh
# Whole runs of timbang against bench/scanf_reader.c, which reads the same
# entry with scanf("%f"): wall time and peak memory (GNU time), the median of
# RUNS runs (9 by default), taken side by side. scanf512 is the same program
# with a 512-byte stdin buffer, so that it reads the system in timbang's
# blocks; ratio512 compares timbang with it. Beside them the floor:
# bench/read_blocks.c, which only reads the entry in blocks of 512 bytes as
# timbang must. The entries:
#   one     "65" and a line end
#   blanks  64 MiB of blanks and line ends before "65"
#   digits  "6" followed by 64 MiB of digits and an exponent
#   zeros   "65." followed by 64 MiB of zeros
# Usage: bench/whole_run.sh path/to/timbang [work-directory]
set -eu
timbang=$(realpath "${1:?usage: bench/whole_run.sh path/to/timbang [work-directory]}")
work=${2:-${TMPDIR:-/tmp}/timbang-bench}
runs=${RUNS:-9}
here=$(dirname "$(realpath "$0")")
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || { echo "GNU time is missing: apt-get install -y time" >&2; exit 1; }

mkdir -p "$work"
cc -O2 -o "$work/scanf_reader" "$here/scanf_reader.c"
cc -O2 -DSTDIN_BUFFER=512 -o "$work/scanf_reader_512" "$here/scanf_reader.c"
cc -O2 -o "$work/read_blocks" "$here/read_blocks.c"

mib64=$((64 * 1024 * 1024))
# Lines of 63 blanks (spaces and tabs) and a line end.
make_blanks() {
    awk -v lines=$((mib64 / 64)) 'BEGIN {
        line = sprintf("%62s\t", ""); for (i = 0; i < lines; i++) print line; print "65" }'
}
make_digits() {
    printf 6
    awk -v n=$((mib64 / 64)) 'BEGIN { s = "0123456789012345678901234567890123456789012345678901234567890123";
        for (i = 0; i < n; i++) printf "%s", s }'
    printf 'e-%s\n' "$mib64"
}
make_zeros() {
    printf 65.
    head -c "$mib64" /dev/zero | tr '\0' 0
    printf '\n'
}
[ -f "$work/one.txt" ] || printf '65\n' >"$work/one.txt"
[ -f "$work/blanks.txt" ] || make_blanks >"$work/blanks.txt"
[ -f "$work/digits.txt" ] || make_digits >"$work/digits.txt"
[ -f "$work/zeros.txt" ] || make_zeros >"$work/zeros.txt"

# One run: "milliseconds KiB". setsid leaves timbang without a terminal, so
# its key wait returns at once, as in CI.
one_run() {
    start=$(date +%s%N)
    "$gnu_time" -f %M -o "$work/rss" setsid -w "$1" <"$2" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $(cat "$work/rss")"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-8s %10s %10s %12s %12s %7s %9s %11s %11s\n' entry "floor ms" "scanf ms" "scanf512 ms" "timbang ms" ratio ratio512 "scanf KiB" "timbang KiB"
for entry in one blanks digits zeros; do
    : >"$work/f.runs"
    : >"$work/c.runs"
    : >"$work/c512.runs"
    : >"$work/t.runs"
    i=0
    while [ "$i" -lt "$runs" ]; do
        one_run "$work/read_blocks" "$work/$entry.txt" >>"$work/f.runs"
        one_run "$work/scanf_reader" "$work/$entry.txt" >>"$work/c.runs"
        one_run "$work/scanf_reader_512" "$work/$entry.txt" >>"$work/c512.runs"
        one_run "$timbang" "$work/$entry.txt" >>"$work/t.runs"
        i=$((i + 1))
    done
    f_us=$(cut -d' ' -f1 "$work/f.runs" | median)
    c_us=$(cut -d' ' -f1 "$work/c.runs" | median)
    c512_us=$(cut -d' ' -f1 "$work/c512.runs" | median)
    t_us=$(cut -d' ' -f1 "$work/t.runs" | median)
    c_kib=$(cut -d' ' -f2 "$work/c.runs" | median)
    t_kib=$(cut -d' ' -f2 "$work/t.runs" | median)
    awk -v e="$entry" -v f="$f_us" -v c="$c_us" -v c5="$c512_us" -v t="$t_us" -v ck="$c_kib" -v tk="$t_kib" \
        'BEGIN { printf "%-8s %10.1f %10.1f %12.1f %12.1f %7.2f %9.2f %11d %11d\n",
                 e, f / 1000, c / 1000, c5 / 1000, t / 1000, t / c, t / c5, ck, tk }'
done
