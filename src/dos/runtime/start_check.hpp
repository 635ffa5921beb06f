// What a PC needs for the program to run, decided before anything else: a
// 386 or later (the compiler's code is 386 code in 16-bit mode), a maths
// coprocessor (the arithmetic is the x87's), and a memory block that holds
// the image, the static storage and the deepest stack a run reaches.
//
// The start-up's entry (start.cpp) probes the machine in 8086 instructions
// only, as any PC runs them, and gathers what it found as the bits of one
// byte; the decision for every such byte is the table below, made at
// compile time from start_failure_of, so that the decision is tested on the
// host and the entry only looks it up.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace timbang::dos {

// The probe's bits. The entry sets them in this layout.
namespace probe {
// FLAGS bits 12 to 15 read back set after being written clear: an 8086,
// an 8088 or an 80186 (they hold those bits at 1).
inline constexpr std::uint8_t flags_stuck_set = 0x01;
// FLAGS bits 12 to 14 (IOPL and NT) read back set after being written set:
// a 386 or later (a 286 in real mode keeps them clear; an 8086's read set
// anyway, which the bit above tells).
inline constexpr std::uint8_t flags_settable = 0x02;
// The block DOS gave holds what the run needs (the paragraphs from the PSP
// to word 2 of the PSP, the top of the block).
inline constexpr std::uint8_t memory_enough = 0x04;
// After FNINIT, FNSTSW stored a status word of zero over a word that was
// not: a coprocessor answered. Probed only where the processor is a 386:
// on an older one the instructions after the check would not run anyway.
inline constexpr std::uint8_t coprocessor_answered = 0x08;
inline constexpr unsigned outcomes = 16;
}  // namespace probe

enum class start_failure : std::uint8_t {
    none,
    memory,       // too small a block: running there would write past it
    processor,    // an 8086, 8088, 80186 or 286
    coprocessor,  // a 386SX, 386DX or 486SX without one
};

// The ERRORLEVEL the run ends with for each failure, after the program's
// other statuses (0 to 3).
inline constexpr std::array<std::uint8_t, 4> start_failure_status{0, 4, 5, 6};

// What the run writes to the standard error for each failure, in DOS's
// line end, before it ends: nothing else is written.
inline constexpr std::array<std::string_view, 4> start_failure_text{
    "",
    "timbang: memori tidak cukup\r\n",
    "timbang: perlu pemproses 386 atau lebih baharu\r\n",
    "timbang: perlu koprosesor matematik (387)\r\n",
};

// The first thing missing on a machine whose probe gave `found`. The
// processor first: without a 386 the program cannot run whatever else the
// machine has; then the memory, whose check writes nothing past the block;
// then the coprocessor.
constexpr start_failure start_failure_of(std::uint8_t found) noexcept {
    if ((found & probe::flags_stuck_set) != 0 || (found & probe::flags_settable) == 0) {
        return start_failure::processor;
    }
    if ((found & probe::memory_enough) == 0) {
        return start_failure::memory;
    }
    if ((found & probe::coprocessor_answered) == 0) {
        return start_failure::coprocessor;
    }
    return start_failure::none;
}

// The decision for each probe's byte, as the entry looks it up.
constexpr std::array<std::uint8_t, probe::outcomes> start_failure_table() noexcept {
    std::array<std::uint8_t, probe::outcomes> table{};
    for (unsigned found = 0; found < probe::outcomes; ++found) {
        table[found] = static_cast<std::uint8_t>(start_failure_of(static_cast<std::uint8_t>(found)));
    }
    return table;
}

}  // namespace timbang::dos
