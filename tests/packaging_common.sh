# Shared by the package checks (check_deb.sh, check_rpm.sh, check_zip.sh):
# sourced, not run. They set version, table and work, and read failed.
# shellcheck shell=sh disable=SC2034,SC2154

failed=0
fail() {
    echo "$*" >&2
    failed=1
}

# Exits 77 (skipped, for CTest) when one of the named tools is missing.
need_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed" >&2
            exit 77
        fi
    done
}

# Prints "mode path" of each file that packaged_files.txt ($1) lists for the
# format $2 and the package $3, sorted, with VERSION filled in. A row marked
# "static" counts where the program has the C library linked in
# ($static_c_library is 1).
wanted_files() {
    awk -v format="$2" -v package="$3" -v static="${static_c_library:-0}" \
        '$1 == format && $2 == package && ($5 == "" || ($5 == "static" && static == 1)) { print $3, $4 }' "$1" |
        sed "s/VERSION/$version/" | sort
}

# Compares the "mode path" lines of a package ($2, a file) with the table's
# for the format $1 and the package $3.
check_files() {
    wanted_files "$table" "$1" "$3" >"$work/want-$3"
    sort "$2" >"$work/held-$3"
    diff "$work/want-$3" "$work/held-$3" >&2 ||
        fail "$3: the files above differ from $table (-wanted, +held)"
}

# The libraries the ELF program $1 is linked with, one a line.
needed_libraries() {
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
}

# Prints 1 when the ELF program $1 has the C library linked in (it needs no
# libc.so), else 0.
links_c_library() {
    if needed_libraries "$1" | grep -q '^libc\.so'; then echo 0; else echo 1; fi
}

# Prints the entries' changes of packaging/changelog ($1) for the newest
# entry, one change a line, its continuation lines joined to it.
newest_changes() {
    awk '/^#/ || /^$/ { next }
        /^[0-9]/ { entries++; next }
        entries == 1 && /^- / { if (line != "") print line; line = substr($0, 3); next }
        entries == 1 && /^  / { sub(/^ +/, ""); line = line " " $0 }
        END { if (line != "") print line }' "$1"
}
