# What the DOS suites share: the program and the screen tools copied into
# the directory that DOSBox mounts as C:, the batch lines of one run, and
# the reading of what a run left there (SCRREC's records of the screen, the
# ERRORLEVEL, the output).
#
# TIMBANG is the DOS program (TIMBANG.COM or TIMBANG.EXE); DOS_TOOLS the
# directory that holds SETSCR.COM and SCRREC.COM (tests/dos/setscr.cpp and
# scrrec.cpp, built by the same toolchain).

# shellcheck disable=SC2034 # transcripts and run_dosbox are the suites'
dos_dir=${BATS_TEST_DIRNAME:-$(dirname "${BASH_SOURCE[0]}")}
transcripts=$dos_dir/../data/transcripts
run_dosbox=$dos_dir/run_dosbox.sh

# The attributes SETSCR gives the screen (tests/dos/setscr.cpp): a '.' in
# 1F on every cell but the cursor's, a '#' in CE; a clear in the colours
# under the cursor leaves blanks in 4E with blinking on (bit 7 dropped), in
# CE with it off (bit 7 a bright background).
cleared_attribute=4E
cleared_attribute_without_blink=CE

# Copies the program and the tools (SETSCR, SCRREC, MEMHOLE) into $1, the
# drive C: of a run.
dos_prepare() {
    : "${TIMBANG:?TIMBANG must name the DOS program}"
    : "${DOS_TOOLS:?DOS_TOOLS must name the directory of SETSCR.COM, SCRREC.COM and MEMHOLE.COM}"
    mkdir -p "$1"
    local name
    name=$(basename "$TIMBANG" | tr '[:lower:]' '[:upper:]')
    case $name in
    TIMBANG.COM | TIMBANG.EXE) ;;
    *) echo "TIMBANG must be TIMBANG.COM or TIMBANG.EXE, not $name" >&2; return 1 ;;
    esac
    cp "$TIMBANG" "$1/$name"
    cp "$DOS_TOOLS/SETSCR.COM" "$DOS_TOOLS/SCRREC.COM" "$DOS_TOOLS/MEMHOLE.COM" "$1/"
}

# Batch lines that write run $1's ERRORLEVEL to S$1.TXT, as one line for
# each level reached ("1", "2", ... "7"): none for 0. ERRORLEVEL n is true
# for any status of n or more.
errorlevel_lines() {
    local level
    for level in 1 2 3 4 5 6 7; do
        echo "IF ERRORLEVEL $level ECHO $level>>S$1.TXT"
    done
}

# The ERRORLEVEL that run $1 left in directory $2 (7 stands for 7 or more).
dos_status() {
    local file=$2/S$1.TXT
    if [ -s "$file" ]; then tail -n 1 "$file" | tr -d '\r'; else echo 0; fi
}

# Text with this platform's line ends: CR LF.
crlf() { sed 's/$/\r/'; }

# The value of field $2 of SCRREC's record $1 (its first line: "wait 1
# mode 03 columns 80 rows 25 page 0 cursor 12 40 shape 0607 blink 1"). The
# cursor is two numbers: "cursor" gives both.
record_field() {
    head -n 1 "$1" | tr -d '\r' | awk -v name="$2" '{
        for (i = 1; i < NF; ++i) if ($i == name) {
            print (name == "cursor") ? $(i + 1) " " $(i + 2) : $(i + 1)
            exit
        }
    }'
}

# A record is whole once its last line is there.
record_is_whole() { [ -f "$1" ] && [ "$(tail -n 1 "$1" | tr -d '\r')" = end ]; }

# The characters of record $1's rows, one a line.
record_text() { sed -e '1d' -e '$d' "$1" | tr -d '\r' | cut -d ' ' -f 2-; }

# The attributes of record $1's rows, as hex pairs, one row a line.
record_attributes() { sed -e '1d' -e '$d' "$1" | tr -d '\r' | cut -d ' ' -f 1; }

# The screen SETSCR leaves (ROWS ROW COLUMN: $1 $2 $3), with the bytes of
# file $4 written to it as the BIOS's teletype writes them: a CR to column
# 0, an LF a row down (scrolling at the bottom, the new row blank), any other
# byte into the cell and the cursor on, to the next row after column 79.
# Prints the rows' characters, one a line, then "cursor ROW COLUMN".
teletype_screen() {
    od -An -v -tu1 "$4" | awk -v rows="$1" -v row="$2" -v column="$3" '
        function down() {
            if (++row < rows) return
            row = rows - 1
            for (r = 0; r < rows - 1; ++r) for (c = 0; c < 80; ++c) cell[r, c] = cell[r + 1, c]
            for (c = 0; c < 80; ++c) cell[row, c] = " "
        }
        BEGIN {
            for (r = 0; r < rows; ++r) for (c = 0; c < 80; ++c) cell[r, c] = "."
            cell[row, column] = "#"
        }
        {
            for (i = 1; i <= NF; ++i) {
                if ($i == 13) { column = 0; continue }
                if ($i == 10) { down(); continue }
                cell[row, column] = ($i >= 32 && $i < 127) ? sprintf("%c", $i) : "~"
                if (++column == 80) { column = 0; down() }
            }
        }
        END {
            for (r = 0; r < rows; ++r) {
                line = ""
                for (c = 0; c < 80; ++c) line = line cell[r, c]
                print line
            }
            print "cursor " row " " column
        }'
}

# Checks that record $1 shows SETSCR's screen ($2 rows, the cursor at $3,
# $4) with the bytes of file $5 written to it: the characters of every row
# and the cursor's place.
check_screen_written() {
    local record=$1
    record_is_whole "$record" || { echo "no whole record of the screen in $record"; return 1; }
    teletype_screen "$2" "$3" "$4" "$5" >"$record.want"
    { record_text "$record"; echo "cursor $(record_field "$record" cursor)"; } >"$record.got"
    diff "$record.want" "$record.got" >"$record.diff" || { cat "$record.diff"; cat "$record.got"; echo "the screen of $record differs (- wanted, + shown)"; return 1; }
}

# Checks that record $1 shows a cleared screen of $2 rows: every cell a
# blank in the attribute $4 ($cleared_attribute unless given), the cursor at
# 0,0, mode 3, page 0, and the cursor's shape $3.
check_screen_cleared() {
    local record=$1 rows=$2 shape=$3 attribute=${4:-$cleared_attribute}
    record_is_whole "$record" || { echo "no whole record of the screen in $record"; return 1; }
    local want
    want="mode 03 columns 80 rows $rows page 0 cursor 0 0 shape $shape"
    local got
    got=$(head -n 1 "$record" | tr -d '\r' | sed 's/^wait [0-9]* //; s/ blink [01]$//')
    [ "$got" = "$want" ] || { echo "after the run: $got"; echo "wanted:       $want"; return 1; }
    local row_attributes blank_row
    row_attributes=$(printf "$attribute%.0s" $(seq 80))
    blank_row=$(printf '%80s' '')
    local wrong
    wrong=$(record_attributes "$record" | grep -nvx "$row_attributes" | head -n 3) || true
    [ -z "$wrong" ] || { echo "rows not all in $attribute: $wrong"; return 1; }
    wrong=$(record_text "$record" | grep -nvxF "$blank_row" | head -n 3) || true
    [ -z "$wrong" ] || { echo "rows not blank: $wrong"; return 1; }
    [ "$(record_text "$record" | wc -l)" -eq "$rows" ] || { echo "$(record_text "$record" | wc -l) rows recorded"; return 1; }
}
