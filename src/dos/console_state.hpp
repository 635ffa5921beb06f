// The program's own console on DOS: the standard handles through DOS
// (int 21h), the screen through the video BIOS (int 10h) and the keyboard
// through the keyboard BIOS (int 16h). A PC always has its keyboard and
// screen, whatever the standard handles were redirected to, so the key wait
// and the clear always have a terminal. What the console keeps:
#pragma once

#include <cstdint>

namespace timbang {

struct console_state {
    bool output_is_device_ = false;   // handle 1 is a character device (IOCTL 4400h)
    bool input_is_console_ = false;   // handle 0 is the console's input: DOS edits the line
    bool after_nul_ = false;          // the last line read ended inside an extended key
    bool enhanced_keyboard_ = false;  // the BIOS has the extended functions (F11, F12)
    std::uint8_t page_ = 0;           // the page shown
    std::uint8_t columns_ = 80;
    std::uint8_t rows_ = 25;
    std::uint8_t colours_ = 0x07;  // of the cell under the cursor, bit 7 included
    bool blinks_ = true;           // bit 7 blinks, rather than brightening the background
};

}  // namespace timbang
