// SETSCR [ROWS [ROW COLUMN [KEYS [BLINK]]]]: sets the text screen that a
// test's run starts on, so that what the run leaves can be told from it
// (SCRREC records it), and puts KEYS keys (default none, at most 15) into
// the BIOS's key buffer, as if typed ahead of the run.
//
// Mode 3 (80 columns, colour), with ROWS rows: 25 (the default) or 50 (the
// 8x8 font); blinking on (attribute bit 7 blinks rather than brightens),
// or with BLINK 0 off (bit 7 a bright background);
// every cell of page 0 a '.' in white on blue (1Fh), except the cell at
// ROW, COLUMN (default 12, 40), a '#' in yellow on red with the blink bit
// (CEh), where the cursor stands. A clear in the colours under the cursor
// then leaves every cell a blank in 4Eh with blinking on, in CEh with it
// off; one in the colours of the rest of the screen, or with bit 7 wrong,
// is told apart.
#include <stdint.h>

#include "pc.hpp"

namespace {

constexpr uint16_t fill_cell = 0x1F00 | '.';
constexpr uint16_t cursor_cell = 0xCE00 | '#';

// Argument `at` as a decimal number: `otherwise` when there is none, -1
// when it is no number.
int number(int argc, char* argv[], int at, int otherwise) {
    if (at >= argc) return otherwise;
    int value = 0;
    for (const char* digit = argv[at]; *digit; ++digit) {
        if (*digit < '0' || *digit > '9' || value > 999) return -1;
        value = value * 10 + (*digit - '0');
    }
    return value;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int rows = number(argc, argv, 1, 25);
    const int row = number(argc, argv, 2, 12);
    const int column = number(argc, argv, 3, 40);
    const int keys = number(argc, argv, 4, 0);
    const int blink = number(argc, argv, 5, 1);
    if (argc > 6 || (blink != 0 && blink != 1) || row < 0 || column < 0 || keys < 0 || keys > 15) return 2;
    if ((rows != 25 && rows != 50) || row >= rows || column >= 80) return 2;

    pc::video(0x0003);                                // mode 3: 80x25, which also clears
    if (rows == 50) pc::video(0x1112, 0x0000);        // the 8x8 font: 50 rows on a VGA
    pc::video(0x1003, static_cast<uint16_t>(blink));  // BL 1: bit 7 blinks; 0: bright backgrounds
    pc::video(0x0500);                                // page 0 shown

    for (int cell = 0; cell < rows * 80; ++cell) {
        const bool under_cursor = cell == row * 80 + column;
        pc::poke16(pc::text_memory, static_cast<uint16_t>(cell * 2), under_cursor ? cursor_cell : fill_cell);
    }
    pc::video(0x0200, 0x0000, 0, static_cast<uint16_t>(row << 8 | column));
    for (int key = 0; key < keys; ++key) {
        if (!pc::put_key(0x2567)) return 1;  // 'g'
    }

    // The mode as set, read back: a BIOS without the 8x8 font would leave
    // 25 rows, and the test would check a screen it did not ask for.
    if (pc::blink_is_on() != (blink == 1)) return 1;
    return pc::peek8(pc::bios_data, pc::last_row) + 1 == rows ? 0 : 1;
}
