// The console on DOS.
//
// The calls it makes:
//   int 21h  AX=4400h  IOCTL: a handle's device information (bit 7: a device,
//                      bit 0 with it: the console's input)
//            AH=3Fh    read from a handle       AH=40h  write to a handle
//   int 10h  AH=0Fh    the mode, its columns and the page shown
//            AH=08h    the character and colours under the cursor
//            AH=06h    scroll up: AL=0 blanks the whole window
//            AH=02h    the cursor's place on a page
//   int 16h  AH=01h/11h  whether a key waits   AH=00h/10h  take the key
// and it reads the BIOS data area (segment 40h) and the PSP's handle table.
// (Ctrl-C typed in DOSBox's line input comes as a byte, and so do Esc and
// the extended keys: see docs/dos.md.)
#include "system_console.hpp"

#include "error_text.hpp"
#include "services.hpp"
#include "text_mode.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

// From the linker script: the PSP, at the start of the program's segment.
extern "C" const unsigned char dos_psp[256];

namespace timbang {

namespace {

using dos::call_dos;
using dos::call_video;
using dos::registers;

constexpr std::uint16_t standard_input = 0;
constexpr std::uint16_t standard_output = 1;
constexpr std::uint16_t standard_error = 2;

// The BIOS data area: the rows less one (kept by EGA and later BIOSes; 0
// before them, where the screen has 25), the keyboard's flags, and the
// value of the mode register that the BIOS last set, whose bit 5 makes
// attribute bit 7 blink (int 10h AX=1003h sets and clears it; cleared, bit
// 7 is a bright background).
constexpr std::uint16_t bios_data = 0x40;
constexpr std::uint16_t bios_mode_register = 0x65;
constexpr std::uint8_t blink_enabled = 0x20;
constexpr std::uint16_t bios_rows_less_one = 0x84;
constexpr std::uint16_t bios_keyboard_flags = 0x96;
constexpr std::uint8_t enhanced_keyboard_flag = 0x10;

constexpr std::uint8_t blink = 0x80;

// A handle's device information (IOCTL 4400h); 0, a file, where DOS has
// none.
std::uint16_t device_information(std::uint16_t handle) noexcept {
    const registers out = call_dos({.ax = 0x4400, .bx = handle});
    return out.carry ? 0 : out.dx;
}
constexpr std::uint16_t character_device = 0x80;
constexpr std::uint16_t console_input = 0x01;  // with character_device

bool is_device(std::uint16_t handle) noexcept { return (device_information(handle) & character_device) != 0; }

// Only the console's own input is typed: any other device (NUL, a serial
// port) is read as the file it is, so that no device's bytes are taken for a
// line still being typed, whose rest the dialogue would wait for.
bool is_console_input(std::uint16_t handle) noexcept {
    const std::uint16_t wanted = character_device | console_input;
    return (device_information(handle) & wanted) == wanted;
}

// The entry of DOS's file table that `handle` stands for; 0xFF: none. The
// PSP holds the address of the handle table at 34h and its size at 32h.
std::uint8_t file_of(std::uint16_t handle) noexcept {
    const auto word = [](std::size_t at) { return static_cast<std::uint16_t>(dos_psp[at] | dos_psp[at + 1] << 8); };
    if (handle >= word(0x32)) {
        return 0xff;
    }
    return dos::far_byte(word(0x36), static_cast<std::uint16_t>(word(0x34) + handle));
}

// One write of DOS's; `bytes` is not empty (a write of none would cut a file
// off at its position).
int write_handle(std::uint16_t handle, std::span<const char> bytes) noexcept {
    const registers out = call_dos({.ax = 0x4000,
                                    .bx = handle,
                                    .cx = static_cast<std::uint16_t>(bytes.size()),
                                    .dx = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(bytes.data()))});
    if (out.carry) {
        return out.ax;
    }
    return out.ax == bytes.size() ? 0 : dos::disk_full;
}

int write_text(std::uint16_t handle, std::span<const char> text) noexcept {
    // Room for the whole of the output's buffer, its line ends doubled: one
    // write of DOS's for each of the output's.
    std::array<char, 1024> chunk;
    while (!text.empty()) {
        const std::size_t size = dos::to_dos_line_ends(text, chunk);
        if (const int error = write_handle(handle, std::span(chunk).first(size)); error != 0) {
            return error;
        }
    }
    return 0;
}

// Takes a key from the BIOS's buffer, or tells that none waits there.
bool key_waits(bool enhanced) noexcept { return !dos::call_keyboard(enhanced ? 0x1100 : 0x0100).zero; }
void take_key(bool enhanced) noexcept { dos::call_keyboard(enhanced ? 0x1000 : 0x0000); }

}  // namespace

// Notes the screen as the run found it, for the clear, and what the standard
// handles are, before anything is written.
system_console::system_console() noexcept {
    output_is_device_ = is_device(standard_output);
    input_is_console_ = is_console_input(standard_input);
    enhanced_keyboard_ = (dos::far_byte(bios_data, bios_keyboard_flags) & enhanced_keyboard_flag) != 0;
    const registers mode = call_video({.ax = 0x0f00});
    columns_ = static_cast<std::uint8_t>(mode.ax >> 8);
    page_ = static_cast<std::uint8_t>(mode.bx >> 8);
    const std::uint8_t rows_less_one = dos::far_byte(bios_data, bios_rows_less_one);
    rows_ = rows_less_one == 0 ? 25 : static_cast<std::uint8_t>(rows_less_one + 1);
    const registers cell = call_video({.ax = 0x0800, .bx = static_cast<std::uint16_t>(page_ << 8)});
    colours_ = static_cast<std::uint8_t>(cell.ax >> 8);
    blinks_ = (dos::far_byte(bios_data, bios_mode_register) & blink_enabled) != 0;
}

system_console::~system_console() = default;

// A character device (IOCTL 4400h): the console, or another device such as
// NUL or a serial port, that takes each text as it is written.
bool system_console::output_is_terminal() const noexcept { return output_is_device_; }

// Handles 1 and 2 opened as one (the same entry of DOS's file table).
bool system_console::output_and_error_are_one_file() const noexcept {
    const std::uint8_t output = file_of(standard_output);
    return output != 0xff && output == file_of(standard_error);
}

// In text mode: each "\n" goes out as CR LF. A write that DOS takes only in
// part has filled the disk.
int system_console::write_output(std::span<const char> bytes) noexcept { return write_text(standard_output, bytes); }

int system_console::write_error(std::span<const char> bytes) noexcept { return write_text(standard_error, bytes); }

// DOS hands a write to a device over as it is made: no reader to wait for.
void system_console::wait_for_output_reader() noexcept {}

// The standard input is the console's (IOCTL 4400h, bits 7 and 0): DOS
// echoes and edits the line and hands it over at Enter, so the entry needs
// no mode of its own. Another device, such as NUL, is read as a file.
bool system_console::entry_is_typed() const noexcept { return input_is_console_; }
void system_console::begin_entry() noexcept {}
void system_console::end_entry() noexcept {}

// From the console, one edited line with its CR LF, once Enter is pressed,
// each extended key's NUL and code dropped from it (DOSBox's console puts
// them into the line). Ctrl-C while the line is typed ends the run by DOS's own break handling
// (DOSBox's DOS has none there, and hands the Ctrl-C over as a byte). A
// closed handle is the end of the input; any other failure is a read error,
// with DOS's error code.
raw_block system_console::read_input(std::span<char> into) noexcept {
    registers out;
    // A line of nothing but extended keys is no end of the input: read on.
    do {
        out = call_dos({.ax = 0x3f00,
                        .bx = standard_input,
                        .cx = static_cast<std::uint16_t>(into.size()),
                        .dx = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(into.data()))});
        if (out.carry || out.ax == 0 || !input_is_console_) {
            break;
        }
        out.ax = static_cast<std::uint16_t>(dos::drop_extended_keys(into.first(out.ax), after_nul_));
    } while (out.ax == 0);
    if (!out.carry) {
        return {out.ax, 0};
    }
    // A closed standard input is no input at all.
    if (out.ax == dos::invalid_handle) {
        return {};
    }
    return {0, out.ax};
}

bool system_console::has_terminal() const noexcept { return true; }

// Reads the keyboard through the BIOS, past the standard input: keys typed
// before the wait are dropped, then one key ends it. The BIOS hands an
// extended key (F1, an arrow) over as one code, and makes no break check, so
// Ctrl-C is a key like any other. Nothing is echoed.
bool system_console::wait_for_key() noexcept {
    // Keys typed before the wait (the rest of the entry's line, keys pressed
    // while the run wrote) are not the key.
    while (key_waits(enhanced_keyboard_)) {
        take_key(enhanced_keyboard_);
    }
    // The extended functions hand over every key of a 101-key keyboard; the
    // first ones would drop F11 and F12 unseen.
    take_key(enhanced_keyboard_);
    return true;
}

// Blanks every cell of the screen, in the colours that were under the cursor
// at the start (without bit 7 where it blinks), and puts the cursor at the top-left corner
// of the first page. The mode, the cursor's shape and the page shown stay as
// they are.
void system_console::clear_screen() noexcept {
    // A blinking cell would blink on the cleared screen; a bright
    // background is a colour like any other.
    const auto colours = blinks_ ? static_cast<std::uint8_t>(colours_ & ~blink) : colours_;
    call_video({.ax = 0x0600,
                .bx = static_cast<std::uint16_t>(colours << 8),
                .cx = 0,
                .dx = static_cast<std::uint16_t>((rows_ - 1) << 8 | (columns_ - 1))});
    call_video({.ax = 0x0200, .bx = 0, .dx = 0});
    // The cursor the user sees, should a page other than the first be shown.
    if (page_ != 0) {
        call_video({.ax = 0x0200, .bx = static_cast<std::uint16_t>(page_ << 8), .dx = 0});
    }
}

// The status, which the start-up hands to DOS as the run's ERRORLEVEL.
int system_console::end_run(exit_status status) noexcept { return code(status); }

}  // namespace timbang
