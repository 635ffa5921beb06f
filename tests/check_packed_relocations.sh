#!/bin/sh
# check_packed_relocations.sh COMPILER PROGRAM WORKDIR
# Links an empty program static-pie with packed relative relocations; where
# that works without the linker saying it ignored them, PROGRAM must carry
# them (DT_RELR in its dynamic section). Exit status 77 (skipped, for CTest)
# where the linker has none, or there is no readelf.
set -eu
compiler=$1 program=$2 work=$3
command -v readelf >/dev/null 2>&1 || { echo "skipped: no readelf"; exit 77; }
mkdir -p "$work"
printf 'int main() { return 0; }\n' >"$work/empty.cpp"
if ! "$compiler" -static-pie -Wl,-z,pack-relative-relocs "$work/empty.cpp" -o "$work/empty" 2>"$work/link.log" ||
    grep -q 'pack-relative-relocs ignored' "$work/link.log"; then
    echo "skipped: this linker does not pack relative relocations"
    cat "$work/link.log"
    exit 77
fi
readelf -d "$program" | grep -q '(RELR)' || {
    echo "the linker packs relative relocations, but $program was linked without them"
    exit 1
}
