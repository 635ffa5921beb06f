// DOSBENCH /T: writes the time of day, in the timer's own units (1,193,182
// a second: the BIOS's ticks since midnight and the timer's count within
// the tick), as a decimal line to the standard output, for a batch file to
// time the command between two of them.
//
// DOSBENCH /R: reads the standard input to its end in blocks of 512 bytes
// and does nothing with them: the least a program that reads its input
// through DOS can take, beside which the DOS program's time is measured
// (tests/dos/bench.sh).
//
// Exit status 0; 1 when a read failed, 2 on a wrong command line.
#include <stdint.h>

#include "pc.hpp"

namespace {

char block[512];

// The BIOS's tick count and the timer's count down within the tick, read
// with interrupts off so that the two belong together; a count latched just
// after a tick that the BIOS has not counted yet reads high, which a second
// reading tells.
uint64_t now() {
    for (;;) {
        asm volatile("cli");
        const uint16_t low = pc::peek16(pc::bios_data, 0x6C);
        const uint16_t high = pc::peek16(pc::bios_data, 0x6E);
        uint8_t count_low, count_high;
        asm volatile(
            "movb $0, %%al\n\toutb %%al, $0x43\n\tinb $0x40, %%al\n\tmovb %%al, %0\n\tinb $0x40, %%al\n\tmovb %%al, %1"
            : "=q"(count_low), "=q"(count_high)
            :
            : "ax");
        const uint16_t again = pc::peek16(pc::bios_data, 0x6C);
        asm volatile("sti");
        if (again != low) continue;
        const uint32_t ticks = uint32_t{high} << 16 | low;
        const uint32_t count = uint32_t{count_high} << 8 | count_low;
        return uint64_t{ticks} * 65536 + (65536 - count);
    }
}

int write_decimal(uint64_t value) {
    char digits[24];
    int at = sizeof digits;
    digits[--at] = '\n';
    digits[--at] = '\r';
    do {
        const uint32_t low = static_cast<uint32_t>(value % 10);
        digits[--at] = static_cast<char>('0' + low);
        value /= 10;
    } while (value != 0);
    uint16_t ax = 0x4000;
    asm volatile("int $0x21"
                 : "+a"(ax)
                 : "b"(uint16_t{1}), "c"(static_cast<uint16_t>(sizeof digits - at)), "d"(digits + at)
                 : "memory", "cc");
    return 0;
}

int read_all() {
    for (;;) {
        uint16_t ax = 0x3F00;
        bool failed;
        asm volatile("int $0x21"
                     : "+a"(ax), "=@ccc"(failed)
                     : "b"(uint16_t{0}), "c"(uint16_t{sizeof block}), "d"(block)
                     : "memory");
        if (failed) return 1;
        if (ax == 0) return 0;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 || argv[1][0] != '/' || argv[1][2] != '\0') return 2;
    switch (argv[1][1] | 0x20) {
    case 't':
        return write_decimal(now());
    case 'r':
        return read_all();
    default:
        return 2;
    }
}
