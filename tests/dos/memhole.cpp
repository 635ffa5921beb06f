// MEMHOLE KB REPORT: runs TIMBANG.COM (of the current directory, no command
// tail, the standard handles MEMHOLE has) in a free block of KB kilobytes
// with all other memory taken by one block, and writes to REPORT whether the
// run left DOS's memory as it was:
//
//   child 1234 hole 5678
//   chain same
//   header same
//   data same
//   stack 0C40
//
// "child" is the segment of the program's PSP, "hole" that of the free
// block's header; a line reads "differs" (the data line "differs at" and the
// first offset) where the run changed anything. The chain is compared with
// free blocks side by side counted as one, as DOS counts them: the run's
// environment and its own block, freed at its end, split the hole in two.
// The data is the taken block's first 16 KB, filled with a pattern before
// the run; the 8 bytes at the top of the program's 64 KB segment, which
// DOSBox's loader writes itself, are left out. "stack" is how far down from
// the hole's end (or the program's segment's, where that is lower) the run
// wrote, in bytes, of the hole's last 16 KB, filled with the pattern too:
// the deepest its stack went, where the hole holds more than the program.
//
// MEMHOLE ends with TIMBANG's ERRORLEVEL; with 250 on a wrong command line,
// 251 when the memory could not be arranged, 252 when TIMBANG could not be
// started, 253 when REPORT could not be written.
#include <stdint.h>

#include "pc.hpp"

extern "C" char dos_bss_end[];

namespace {

constexpr uint16_t data_checked = 16 * 1024;
constexpr uint8_t pattern = 0xA5;
// DOSBox's loader writes a .COM's first return address and more at the top
// of its 64 KB segment, whatever the block's size.
constexpr uint32_t loader_bytes = 8;

alignas(4) uint8_t own_stack[2048];

struct block {
    uint16_t segment;  // of the header
    uint8_t type;      // 'M', or 'Z' for the last
    uint16_t owner;
    uint16_t size;  // in paragraphs, the header not counted
};
constexpr int most_blocks = 64;
block before[most_blocks];
block after[most_blocks];
uint8_t header_before[16];
char report[256];

// The first memory block's header: the word before the list that
// int 21h 52h points at.
uint16_t first_block() {
    uint16_t offset, segment;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %1\n\tpopw %%es"
                 : "=b"(offset), "=r"(segment)
                 : "a"(uint16_t{0x5200})
                 : "memory", "cc");
    return pc::peek16(segment, static_cast<uint16_t>(offset - 2));
}

// The chain, free neighbours as one block; the count, or -1 where it is
// broken (no 'M' or 'Z', or too long).
int chain(block* into) {
    int count = 0;
    for (uint16_t segment = first_block();;) {
        const block here{segment, pc::peek8(segment, 0), pc::peek16(segment, 1), pc::peek16(segment, 3)};
        if (here.type != 'M' && here.type != 'Z') return -1;
        if (count > 0 && here.owner == 0 && into[count - 1].owner == 0) {
            into[count - 1].size = static_cast<uint16_t>(into[count - 1].size + here.size + 1);
            into[count - 1].type = here.type;
        } else {
            if (count == most_blocks) return -1;
            into[count++] = here;
        }
        if (here.type == 'Z') return count;
        segment = static_cast<uint16_t>(segment + here.size + 1);
    }
}

// int 21h with AX and BX; the carry, and AX and BX afterwards.
struct dos_result {
    bool failed;
    uint16_t ax;
    uint16_t bx;
};
dos_result dos(uint16_t ax, uint16_t bx, uint16_t es = 0) {
    bool failed;
    asm volatile("pushw %%es\n\tmovw %w[es], %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(ax), "+b"(bx), "=@ccc"(failed)
                 : [es] "r"(es)
                 : "cx", "dx", "memory");
    return {failed, ax, bx};
}

uint16_t own_segment() {
    uint16_t segment;
    asm volatile("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// EXEC's parameter block: the environment (0: a copy of ours), the command
// tail and two FCBs, each a far address.
struct [[gnu::packed]] exec_block {
    uint16_t environment;
    uint16_t tail_offset, tail_segment;
    uint16_t fcb1_offset, fcb1_segment;
    uint16_t fcb2_offset, fcb2_segment;
};
exec_block parameters;
const char empty_tail[] = "\0\r";
const char program[] = "TIMBANG.COM";

extern "C" {
uint16_t saved_ss;
uint32_t saved_esp;
uint8_t exec_failed;
}

// int 21h 4B00h. DOS may keep no register but CS and IP across it: SS and
// ESP are put back from memory, the rest from the stack.
bool run_program() {
    const uint16_t segment = own_segment();
    parameters = {0,      static_cast<uint16_t>(reinterpret_cast<uintptr_t>(empty_tail)), segment, 0x5C, segment, 0x6C,
                  segment};
    asm volatile(
        "pushal\n\tpushw %%ds\n\tpushw %%es\n\tpushw %%fs\n\tpushw %%gs\n\t"
        "movw %%ss, %%cs:saved_ss\n\tmovl %%esp, %%cs:saved_esp\n\t"
        "movw $0x4B00, %%ax\n\tint $0x21\n\t"
        "setc %%cs:exec_failed\n\t"
        "cli\n\tmovw %%cs:saved_ss, %%ss\n\tmovl %%cs:saved_esp, %%esp\n\tsti\n\t"
        "popw %%gs\n\tpopw %%fs\n\tpopw %%es\n\tpopw %%ds\n\tpopal"
        :
        : "d"(program), "b"(&parameters)
        : "memory", "cc");
    return exec_failed == 0;
}

// A word as four hexadecimal digits.
int put_word(char* at, unsigned value) { return pc::put_hex(at, value, 4); }

uint32_t min32(uint32_t a, uint32_t b) { return a < b ? a : b; }

bool same_chain(int count) {
    if (count < 0 || count != chain(after)) return false;
    for (int i = 0; i < count; ++i) {
        const block& a = before[i];
        const block& b = after[i];
        if (a.segment != b.segment || a.type != b.type || a.owner != b.owner || a.size != b.size) return false;
    }
    return true;
}

[[noreturn]] void end(uint8_t status) {
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | status)) : "memory");
    __builtin_unreachable();
}

int hole_kb;
const char* report_name;

extern "C" [[noreturn, gnu::used]] void memhole_main() {
    const uint16_t self = own_segment();
    // Our own block down to what we hold, the stack now in it.
    const auto own_end = reinterpret_cast<uintptr_t>(dos_bss_end);
    if (dos(0x4A00, static_cast<uint16_t>((own_end + 15) / 16), self).failed) end(251);
    // The hole, then everything else, then the hole freed.
    const dos_result hole = dos(0x4800, static_cast<uint16_t>(hole_kb * 64));
    if (hole.failed) end(251);
    const uint16_t rest_size = dos(0x4800, 0xFFFF).bx;
    const dos_result rest = dos(0x4800, rest_size);
    if (rest.failed || rest_size < data_checked / 16) end(251);
    if (dos(0x4900, 0, hole.ax).failed) end(251);
    const uint16_t rest_header = static_cast<uint16_t>(rest.ax - 1);

    for (uint16_t at = 0; at < data_checked; at += 2)
        pc::poke16(rest.ax, at, pattern << 8 | pattern);
    // The hole's last 16 KB below the program's segment's top, for the
    // stack's depth. The segment starts above the hole by the program's
    // environment, a few hundred bytes: the pattern goes 1 KB further.
    const uint32_t hole_end = uint32_t{rest_header} << 4;
    const uint32_t fill_end = min32(hole_end, (uint32_t{hole.ax} << 4) + 0x10000 + 0x400);
    for (uint32_t linear = fill_end - data_checked - 0x400; linear < fill_end; linear += 2) {
        pc::poke16(static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 15), pattern << 8 | pattern);
    }
    for (uint16_t at = 0; at < 16; ++at)
        header_before[at] = pc::peek8(rest_header, at);
    const int count = chain(before);

    if (!run_program()) end(252);
    const uint8_t status = static_cast<uint8_t>(dos(0x4D00, 0).ax);

    // The program's PSP: in the hole, the paragraph that begins with int 20h
    // and names us as its parent.
    const uint16_t hole_header = static_cast<uint16_t>(hole.ax - 1);
    uint16_t child = 0;
    for (uint16_t segment = hole.ax; segment != rest_header && child == 0; ++segment) {
        if (pc::peek16(segment, 0) == 0x20CD && pc::peek16(segment, 0x16) == self) child = segment;
    }
    const uint32_t loader_from = (uint32_t{child} << 4) + 0x10000 - loader_bytes;

    int at = 0;
    at += pc::put_text(report + at, "child ");
    at += put_word(report + at, child);
    at += pc::put_text(report + at, " hole ");
    at += put_word(report + at, hole_header);
    at += pc::put_text(report + at, same_chain(count) ? "\r\nchain same\r\n" : "\r\nchain differs\r\n");
    bool header_same = true;
    for (uint16_t i = 0; i < 16; ++i)
        header_same = header_same && pc::peek8(rest_header, i) == header_before[i];
    at += pc::put_text(report + at, header_same ? "header same\r\n" : "header differs\r\n");
    int first_changed = -1;
    int last_changed = -1;
    for (uint16_t i = 0; i < data_checked; ++i) {
        const uint32_t linear = (uint32_t{rest.ax} << 4) + i;
        const bool loaders = linear >= loader_from && linear < loader_from + loader_bytes;
        if (!loaders && pc::peek8(rest.ax, i) != pattern) {
            if (first_changed < 0) first_changed = i;
            last_changed = i;
        }
    }
    if (first_changed < 0) {
        at += pc::put_text(report + at, "data same\r\n");
    } else {
        at += pc::put_text(report + at, "data differs at ");
        at += put_word(report + at, static_cast<unsigned>(first_changed));
        at += pc::put_text(report + at, " to ");
        at += put_word(report + at, static_cast<unsigned>(last_changed));
        at += pc::put_text(report + at, "\r\n");
    }
    const uint32_t stack_top = min32(hole_end, (uint32_t{child} << 4) + 0x10000);
    const uint32_t stack_from = stack_top - data_checked;
    uint32_t lowest = stack_top;
    for (uint32_t linear = stack_from; linear < stack_top && lowest == stack_top; ++linear) {
        const bool loaders = linear >= loader_from && linear < loader_from + loader_bytes;
        if (!loaders && pc::peek8(static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 15)) != pattern) {
            lowest = linear;
        }
    }
    at += pc::put_text(report + at, "stack ");
    at += put_word(report + at, static_cast<unsigned>(stack_top - lowest));
    at += pc::put_text(report + at, "\r\n");
    const int handle = pc::create_file(report_name);
    if (handle < 0) end(253);
    const bool written = pc::write_file(handle, report, static_cast<uint16_t>(at));
    if (!pc::close_file(handle) || !written) end(253);
    end(status);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) return 250;
    hole_kb = 0;
    for (const char* digit = argv[1]; *digit; ++digit) {
        if (*digit < '0' || *digit > '9' || hole_kb > 600) return 250;
        hole_kb = hole_kb * 10 + (*digit - '0');
    }
    if (hole_kb < 1) return 250;
    report_name = argv[2];
    // The stack DOS gave lies at the top of the segment, in memory this tool
    // gives back: it moves into the tool's own storage first.
    const auto top = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(own_stack + sizeof own_stack));
    asm volatile("movl %0, %%esp\n\tjmp memhole_main" : : "r"(top) : "memory");
    __builtin_unreachable();
}
