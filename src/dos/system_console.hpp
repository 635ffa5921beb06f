// The program's own console on DOS: the standard handles through DOS
// (int 21h), the screen through the video BIOS (int 10h) and the keyboard
// through the keyboard BIOS (int 16h). A PC always has its keyboard and
// screen, whatever the standard handles were redirected to, so the key wait
// and the clear always have a terminal.
#pragma once

#include "byte_source.hpp"
#include "console.hpp"
#include "exit_status.hpp"

#include <cstdint>
#include <span>

namespace timbang {

class system_console final : public console {
public:
    // Notes the screen as the run found it, for the clear, and what the
    // standard handles are, before anything is written.
    system_console() noexcept;
    system_console(const system_console&) = delete;
    system_console& operator=(const system_console&) = delete;

    // A character device (IOCTL 4400h): the console, or another device such
    // as NUL or a serial port, that takes each text as it is written.
    bool output_is_terminal() const noexcept override { return output_is_device_; }
    // Handles 1 and 2 opened as one (the same entry of DOS's file table).
    bool output_and_error_are_one_file() const noexcept override;
    // In text mode: each "\n" goes out as CR LF. A write that DOS takes only
    // in part has filled the disk.
    int write_output(std::span<const char> bytes) noexcept override;
    int write_error(std::span<const char> bytes) noexcept override;

    // The standard input is the console's (IOCTL 4400h, bits 7 and 0): DOS
    // echoes and edits the line and hands it over at Enter. Another device,
    // such as NUL, is read as a file.
    bool entry_is_typed() const noexcept override { return input_is_console_; }
    bool has_terminal() const noexcept override { return true; }
    // Reads the keyboard through the BIOS, past the standard input: keys
    // typed before the wait are dropped, then one key ends it. The BIOS hands
    // an extended key (F1, an arrow) over as one code, and makes no break
    // check, so Ctrl-C is a key like any other. Nothing is echoed.
    [[nodiscard]] bool wait_for_key() noexcept override;
    // Blanks every cell of the screen, in the colours that were under the
    // cursor at the start (without bit 7 where it blinks), and puts the cursor at the
    // top-left corner of the first page. The mode, the cursor's shape and the
    // page shown stay as they are.
    void clear_screen() noexcept override;

    // The next bytes of the standard input (handle 0), at most into.size():
    // from the console one edited line, with its CR LF, once Enter is
    // pressed, each extended key's NUL and code dropped from it (DOSBox's
    // console puts them into the line). Ctrl-C while the line is typed ends
    // the run by DOS's own break handling (DOSBox's DOS has none there, and
    // hands the Ctrl-C over as a byte). A closed handle is the end of the input; any other failure
    // is a read error, with DOS's error code.
    static raw_block read_input(std::span<char> into) noexcept;

    // What main returns: the status, which the start-up hands to DOS as the
    // run's ERRORLEVEL.
    static int end_run(exit_status status) noexcept { return code(status); }

private:
    bool output_is_device_ = false;
    bool input_is_console_ = false;
    bool enhanced_keyboard_ = false;  // the BIOS has the extended functions (F11, F12)
    std::uint8_t page_ = 0;           // the page shown
    std::uint8_t columns_ = 80;
    std::uint8_t rows_ = 25;
    std::uint8_t colours_ = 0x07;  // of the cell under the cursor, bit 7 included
    bool blinks_ = true;           // bit 7 blinks, rather than brightening the background
};

}  // namespace timbang
