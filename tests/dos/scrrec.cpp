// SCRREC FILE: records the text screen to FILE, for a test to read after a
// run: the BIOS's mode, columns, rows, active page, the cursor of page 0 and
// its shape, whether bit 7 blinks, and page 0's cells, one row a line:
//
//   wait 0 mode 03 columns 80 rows 50 page 0 cursor 0 0 shape 0607 blink 1
//   <two hex digits of attribute a cell> <the row's characters>
//   ...
//   end
//
// in CR LF lines; a character outside printable ASCII is written as '~'.
// The last line tells the reader that the file is whole.
//
// SCRREC /W FILE stays resident and records the screen so each time a
// program waits for a key: a read of int 16h (function 00h or 10h) with the
// BIOS's key buffer empty. The first line's "wait" counts the waits, from 1;
// FILE is written anew each time, so that a test can tell from it where the
// run stands.
//
// DOS's own line input (the standard input at the console) waits so too,
// for each key of the line; of those waits only the first, before anything
// is typed, is recorded. DOSBox's DOS keeps the line typed so far in the one
// buffer that every file write of int 21h goes through, so that a record
// written later in the line would become the line's text. DOSBox's DOS
// calls int 16h from its own code in segment F000h, which tells its reads.
//
// SCRREC /K FILE does the same and then, at a program's own key wait (not
// at DOS's line input), puts a Space into the key buffer, so that the wait
// ends on it: for runs with no keyboard to type at.
//
// Exit status: 0, or 1 when FILE could not be written (or, with /W and /K,
// the hook is in place already), 2 on a wrong command line.
#include <stdint.h>

#include "pc.hpp"

namespace {

char file_name[80];
bool feeds_keys;
unsigned waits;
char line[512];
// DOSBox's DOS, a caller of int 16h for its line input, runs from here.
constexpr uint16_t dosbox_dos_segment = 0xF000;
// Whether the first wait of DOS's line input has been recorded: until a
// program's own call of int 16h.
bool line_input_recorded;

// The hook's own stack: it runs on whatever stack the caller had, in
// whatever segment, and the compiled code expects SS to be its own.
alignas(4) uint8_t hook_stack[2048];

int put_number(char* at, unsigned value) {
    char digits[6];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i)
        at[i] = digits[count - 1 - i];
    return count;
}

bool record(const char* name, unsigned wait) {
    using namespace pc;
    const int columns = peek16(bios_data, screen_columns);
    const int rows = peek8(bios_data, last_row) + 1;
    const uint16_t cursor = peek16(bios_data, cursor_positions);
    if (columns < 1 || columns > 132) return false;  // no text mode a line holds

    const int handle = create_file(name);
    if (handle < 0) return false;
    int at = 0;
    at += put_text(line + at, "wait ");
    at += put_number(line + at, wait);
    at += put_text(line + at, " mode ");
    at += put_hex(line + at, peek8(bios_data, video_mode), 2);
    at += put_text(line + at, " columns ");
    at += put_number(line + at, static_cast<unsigned>(columns));
    at += put_text(line + at, " rows ");
    at += put_number(line + at, static_cast<unsigned>(rows));
    at += put_text(line + at, " page ");
    at += put_number(line + at, peek8(bios_data, active_page));
    at += put_text(line + at, " cursor ");
    at += put_number(line + at, cursor >> 8);
    at += put_text(line + at, " ");
    at += put_number(line + at, cursor & 0xFF);
    at += put_text(line + at, " shape ");
    at += put_hex(line + at, peek16(bios_data, cursor_shape), 4);
    at += put_text(line + at, " blink ");
    at += put_number(line + at, blink_is_on() ? 1 : 0);
    at += put_text(line + at, "\r\n");
    bool written = write_file(handle, line, static_cast<uint16_t>(at));

    for (int row = 0; row < rows && written; ++row) {
        at = 0;
        for (int column = 0; column < columns; ++column) {
            const auto cell = peek16(text_memory, static_cast<uint16_t>((row * columns + column) * 2));
            at += put_hex(line + at, cell >> 8, 2);
        }
        line[at++] = ' ';
        for (int column = 0; column < columns; ++column) {
            const auto c = peek8(text_memory, static_cast<uint16_t>((row * columns + column) * 2));
            line[at++] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '~';
        }
        at += put_text(line + at, "\r\n");
        written = write_file(handle, line, static_cast<uint16_t>(at));
    }
    written = written && write_file(handle, "end\r\n", 5);
    return close_file(handle) && written;
}

}  // namespace

extern "C" {
// The hook's state, shared with its entry below.
uint32_t previous_hook;  // the int 16h handler before ours, offset then segment
uint16_t saved_ss;
uint32_t saved_esp;
uint8_t in_hook;
uint16_t caller_segment;  // of the int 16h call, from its return address
uint32_t hook_stack_top;

// Called by the hook on our own stack, with DS and ES our own, for a key
// read that will wait.
void on_key_wait() {
    using namespace pc;
    const bool dos_line_input = caller_segment == dosbox_dos_segment;
    if (!dos_line_input) line_input_recorded = false;
    if (peek16(bios_data, key_head) != peek16(bios_data, key_tail)) return;  // a key is there: no wait
    ++waits;
    if (dos_line_input) {
        if (line_input_recorded) return;
        line_input_recorded = true;
    }
    // A failed write leaves the file short of its last line, which the
    // test sees; there is no one here to tell.
    (void)record(file_name, waits);
    // A full buffer has a key to end the wait already.
    if (feeds_keys && !dos_line_input) (void)put_key(0x3920);  // Space
}

void key_hook();
}

// int 16h enters here. Functions other than 00h and 10h (and calls while the
// hook is recording) go straight on to the previous handler.
asm(R"(
    .text
    .globl key_hook
key_hook:
    pushw %bp
    movw %sp, %bp
    movw 4(%bp), %bp
    movw %bp, %cs:caller_segment
    popw %bp
    cmpb $0x00, %ah
    je 1f
    cmpb $0x10, %ah
    jne 2f
1:
    cmpb $0, %cs:in_hook
    jne 2f
    movb $1, %cs:in_hook
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    movw %ss, %cs:saved_ss
    movl %esp, %cs:saved_esp
    movw %cs, %ax
    movw %ax, %ss
    movl %cs:hook_stack_top, %esp
    movw %ax, %ds
    movw %ax, %es
    cld
    calll on_key_wait
    movw %cs:saved_ss, %ss
    movl %cs:saved_esp, %esp
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    movb $0, %cs:in_hook
2:
    ljmpw *%cs:previous_hook
)");

namespace {

// Puts key_hook in int 16h's place and ends, staying resident. Does not
// return unless the hook is there already.
bool install_hook() {
    uint16_t offset, segment;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %1\n\tpopw %%es"
                 : "=b"(offset), "=r"(segment)
                 : "a"(uint16_t{0x3516})
                 : "memory", "cc");
    uint16_t ours;
    asm volatile("movw %%cs, %0" : "=r"(ours));
    if (segment == ours && offset == static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&key_hook))) return false;
    previous_hook = uint32_t{segment} << 16 | offset;
    hook_stack_top = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hook_stack + sizeof hook_stack));
    asm volatile("int $0x21" : : "a"(uint16_t{0x2516}), "d"(&key_hook) : "memory", "cc");
    // The program's whole segment stays, its PSP included: the hook, its
    // data and its stack are all in it, wherever the linker put them.
    asm volatile("int $0x21" : : "a"(uint16_t{0x3100}), "d"(uint16_t{0x1010}) : "memory");
    return false;  // not reached: DOS ends the program above
}

}  // namespace

int main(int argc, char* argv[]) {
    bool resident = false;
    int at = 1;
    if (argc == 3) {
        const char* option = argv[1];
        const char letter = static_cast<char>(option[1] | 0x20);
        if (option[0] != '/' || (letter != 'w' && letter != 'k') || option[2] != '\0') return 2;
        resident = true;
        feeds_keys = letter == 'k';
        at = 2;
    } else if (argc != 2) {
        return 2;
    }
    for (unsigned i = 0;; ++i) {
        if (i == sizeof file_name - 1) return 2;
        file_name[i] = argv[at][i];
        if (file_name[i] == '\0') break;
    }
    if (resident) return install_hook() ? 0 : 1;
    return record(file_name, 0) ? 0 : 1;
}
