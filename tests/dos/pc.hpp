// The few DOS and BIOS services that the test tools (SETSCR, SCRREC, MEMHOLE
// and the others) use, where the BIOS keeps the state of the text screen and
// the keyboard, and the building of their reports.
// The tools are built by the DOS build's compiler (g++ -m16): near pointers
// reach the program's own segment only, so every other address (the BIOS
// data area, the text memory) is read through FS.
#pragma once

#include <stdint.h>

namespace pc {

// The BIOS data area (segment 0040h): the words and bytes the tools read.
inline constexpr uint16_t bios_data = 0x40;
inline constexpr uint16_t video_mode = 0x49;        // byte
inline constexpr uint16_t screen_columns = 0x4A;    // word
inline constexpr uint16_t cursor_positions = 0x50;  // a word a page: column, then row
inline constexpr uint16_t cursor_shape = 0x60;      // word: end line, then start line
inline constexpr uint16_t active_page = 0x62;       // byte
inline constexpr uint16_t last_row = 0x84;          // byte: the rows less one
inline constexpr uint16_t key_head = 0x1A;          // word: the next key to read
inline constexpr uint16_t key_tail = 0x1C;          // word: where the next key goes
inline constexpr uint16_t key_buffer_start = 0x80;  // word: the buffer's bounds
inline constexpr uint16_t key_buffer_end = 0x82;

// The colour text screen's memory; page 0 starts it.
inline constexpr uint16_t text_memory = 0xB800;

inline uint8_t peek8(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(uint32_t{offset})
                 : "memory");
    return value;
}

inline uint16_t peek16(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(uint32_t{offset})
                 : "memory");
    return value;
}

inline void poke16(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%k1)"
                 :
                 : "r"(segment), "r"(uint32_t{offset}), "r"(value)
                 : "memory");
}

// Puts a key (scan code, then character) at the tail of the BIOS's key
// buffer, as the keyboard's interrupt does; false when the buffer is full.
inline bool put_key(uint16_t key) {
    const uint16_t tail = peek16(bios_data, key_tail);
    uint16_t next = static_cast<uint16_t>(tail + 2);
    if (next == peek16(bios_data, key_buffer_end)) next = peek16(bios_data, key_buffer_start);
    if (next == peek16(bios_data, key_head)) return false;
    poke16(bios_data, tail, key);
    poke16(bios_data, key_tail, next);
    return true;
}

// int 10h with AX and BX (and CX, DX) as given. DOSBox's BIOS, like most,
// keeps the other registers, but a BIOS may take BP and SI with it.
inline void video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    asm volatile("push %%bp\n\tint $0x10\n\tpop %%bp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
                 :
                 : "si", "di", "memory", "cc");
}

// The attribute controller's mode register: bit 3 chooses blinking over
// bright backgrounds. Reading the input status register first makes the
// next write to 3C0h an index.
inline bool blink_is_on() {
    uint8_t mode;
    asm volatile(
        "movw $0x3DA, %%dx\n\tinb %%dx, %%al\n\t"
        "movw $0x3C0, %%dx\n\tmovb $0x30, %%al\n\toutb %%al, %%dx\n\t"
        "incw %%dx\n\tinb %%dx, %%al\n\tmovb %%al, %%ah\n\t"
        // The index again with bit 5 set, so that the screen stays on.
        "movw $0x3DA, %%dx\n\tinb %%dx, %%al\n\t"
        "movw $0x3C0, %%dx\n\tmovb $0x20, %%al\n\toutb %%al, %%dx\n\t"
        "movb %%ah, %0"
        : "=q"(mode)
        :
        : "ax", "dx", "memory");
    return (mode & 0x08) != 0;
}

// A new file (int 21h, 3Ch), or -1.
inline int create_file(const char* name) {
    uint16_t ax = 0x3C00;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "c"(uint16_t{0}), "d"(name) : "memory");
    return failed ? -1 : ax;
}

// Writes the bytes (int 21h, 40h); false unless all were written.
inline bool write_file(int handle, const void* bytes, uint16_t size) {
    uint16_t ax = 0x4000;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "b"(static_cast<uint16_t>(handle)), "c"(size), "d"(bytes)
                 : "memory");
    return !failed && ax == size;
}

inline bool close_file(int handle) {
    uint16_t ax = 0x3E00;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "b"(static_cast<uint16_t>(handle)) : "memory");
    return !failed;
}

// A report's text, built up in a buffer: each returns how many characters
// it put at `at`.
inline int put_text(char* at, const char* text) {
    int length = 0;
    while (text[length]) {
        at[length] = text[length];
        ++length;
    }
    return length;
}

// `value` in `digits` hexadecimal digits, the high ones first.
inline int put_hex(char* at, unsigned value, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    }
    return digits;
}

}  // namespace pc
