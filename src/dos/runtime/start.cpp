// The start of the program, as DOS loads a .COM: the image at offset 100h of
// a segment that holds all of it, the PSP below it, every segment register
// on that segment, and the stack pointer at its top. The code is the
// compiler's 32-bit code in 16-bit mode (-m16), which addresses the one
// segment flat: nothing may move it.
#include "command_tail.hpp"
#include "services.hpp"
#include "start_check.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// From the linker script (com.ld). dos_main is main by another name: C++
// lets no function of the program call main itself.
extern "C" {
int dos_main(int argc, char* argv[]);
extern char dos_bss_start[];
extern char dos_bss_end[];
using constructor = void (*)();
extern constructor dos_init_array_start[];
extern constructor dos_init_array_end[];
extern const unsigned char dos_psp[256];
}

namespace {

timbang::dos::arguments arguments;

// What the program needs before main: static storage zeroed (DOS hands
// over memory as it finds it), the static constructors run, the arguments
// split from the command tail.
extern "C" [[noreturn, gnu::used]] void dos_run() {
    for (char* byte = dos_bss_start; byte != dos_bss_end; ++byte) {
        *byte = 0;
    }
    for (constructor* each = dos_init_array_start; each != dos_init_array_end; ++each) {
        (*each)();
    }
    const auto tail = reinterpret_cast<const char*>(dos_psp + 0x81);
    timbang::dos::split_command_tail(std::span(tail, dos_psp[0x80]), arguments);
    const int status = dos_main(arguments.count, arguments.values.data());
    timbang::dos::end_process(static_cast<unsigned char>(status));
}

}  // namespace

// What the entry looks up once the machine is probed (start_check.hpp): the
// decision for each probe's byte, and for each failure its message and
// ERRORLEVEL, in 4-byte fields that 8086 code can index with shifts.
struct failure_message {
    const char* text;
    std::uint32_t size;
    std::uint32_t status;
    std::uint32_t unused;
};
static_assert(sizeof(failure_message) == 16, "the entry indexes the messages by a shift of 4");

constexpr std::array<failure_message, 4> failure_messages() noexcept {
    std::array<failure_message, 4> messages{};
    for (std::size_t each = 0; each < messages.size(); ++each) {
        const std::string_view text = timbang::dos::start_failure_text[each];
        messages[each] = {text.data(), static_cast<std::uint32_t>(text.size()),
                          timbang::dos::start_failure_status[each], 0};
    }
    return messages;
}

extern "C" [[gnu::used]] constinit const std::array<std::uint8_t, timbang::dos::probe::outcomes> dos_start_failures =
    timbang::dos::start_failure_table();
extern "C" [[gnu::used]] constinit const std::array<failure_message, 4> dos_failure_messages = failure_messages();
// Where FNSTSW stores the coprocessor's status: in the image, which DOS
// loaded inside the block, and not on the stack, which 8086 code cannot
// push a constant onto.
extern "C" {
[[gnu::used]] constinit std::uint16_t dos_coprocessor_status = 0x5a5a;
}

// The entry, first in the image (at 100h), in 8086 instructions up to the
// probe's decision: on an older processor than a 386 the message must
// still be written.
//
// DOS gives a .COM the largest free block, and may set the stack pointer to
// the top of the 64 KB segment whatever the block's size (DOSBox does). The
// stack is put at the block's top first, before anything is pushed, where
// the block is smaller than the segment: word 2 of the PSP is the segment
// just past the block. Then the probe's bits (start_check.hpp) in BL: the
// processor by the FLAGS bits that an 8086 and a 286 cannot change (FLAGS
// put back afterwards), the block against what the run needs (from the
// linker script), and on a 386 the coprocessor. A failure writes its
// message to the standard error and ends with its ERRORLEVEL.
//
// Past the check, 386 code: the stack pointer's upper half is cleared (the
// compiler's code addresses the stack through ESP, and a stray bit there
// would point past the segment). FNINIT leaves the coprocessor in its
// 80-bit format, rounding to nearest, with every exception masked, whatever
// the program before left in it; CLD gives the string instructions the
// direction the compiler assumes.
//
// The probe's bits are written as numbers in the entry's code, which a
// naked function cannot be given as operands; they are start_check.hpp's.
static_assert(timbang::dos::probe::flags_stuck_set == 0x01 && timbang::dos::probe::flags_settable == 0x02 &&
              timbang::dos::probe::memory_enough == 0x04 && timbang::dos::probe::coprocessor_answered == 0x08);
extern "C" [[gnu::naked, gnu::section(".text.start")]] void dos_start() {
    asm(".code16\n\t"
        "# The stack into the block.\n\t"
        "movw 2, %ax\n\t"
        "movw %cs, %bx\n\t"
        "subw %bx, %ax\n\t"
        "cmpw $0x1000, %ax\n\t"
        "jae 1f\n\t"
        "movb $4, %cl\n\t"
        "shlw %cl, %ax\n\t"
        "movw %ax, %sp\n"
        "1:\n\t"
        "# The processor: FLAGS bits 12 to 15 written clear.\n\t"
        "xorw %bx, %bx\n\t"
        "pushfw\n\t"
        "popw %dx\n\t"
        "movw %dx, %ax\n\t"
        "andw $0x0fff, %ax\n\t"
        "pushw %ax\n\t"
        "popfw\n\t"
        "pushfw\n\t"
        "popw %ax\n\t"
        "andw $0xf000, %ax\n\t"
        "cmpw $0xf000, %ax\n\t"
        "jne 2f\n\t"
        "orb $0x01, %bl\n"
        "2:\n\t"
        "# Bits 12 to 14 written set, then FLAGS as found.\n\t"
        "movw %dx, %ax\n\t"
        "orw $0x7000, %ax\n\t"
        "pushw %ax\n\t"
        "popfw\n\t"
        "pushfw\n\t"
        "popw %ax\n\t"
        "pushw %dx\n\t"
        "popfw\n\t"
        "testw $0x7000, %ax\n\t"
        "jz 3f\n\t"
        "orb $0x02, %bl\n"
        "3:\n\t"
        "# The block, in paragraphs from the PSP.\n\t"
        "movw 2, %ax\n\t"
        "movw %cs, %cx\n\t"
        "subw %cx, %ax\n\t"
        "cmpw $dos_paragraphs_needed, %ax\n\t"
        "jb 4f\n\t"
        "orb $0x04, %bl\n"
        "4:\n\t"
        "# The coprocessor, on a 386 alone.\n\t"
        "movb %bl, %al\n\t"
        "andb $0x03, %al\n\t"
        "cmpb $0x02, %al\n\t"
        "jne 5f\n\t"
        "fninit\n\t"
        "movw $0x5a5a, dos_coprocessor_status\n\t"
        "fnstsw dos_coprocessor_status\n\t"
        "cmpw $0, dos_coprocessor_status\n\t"
        "jne 5f\n\t"
        "orb $0x08, %bl\n"
        "5:\n\t"
        "# The decision; a failure's message, to handle 2, and its ERRORLEVEL.\n\t"
        "movb dos_start_failures(%bx), %bl\n\t"
        "testb %bl, %bl\n\t"
        "jz 6f\n\t"
        "movb $4, %cl\n\t"
        "shlw %cl, %bx\n\t"
        "movw dos_failure_messages+8(%bx), %ax\n\t"
        "pushw %ax\n\t"
        "movw dos_failure_messages(%bx), %dx\n\t"
        "movw dos_failure_messages+4(%bx), %cx\n\t"
        "movw $2, %bx\n\t"
        "movb $0x40, %ah\n\t"
        "int $0x21\n\t"
        "popw %ax\n\t"
        "movb $0x4c, %ah\n\t"
        "int $0x21\n"
        "6:\n\t"
        ".code16gcc\n\t"
        "movzwl %sp, %esp\n\t"
        "cld\n\t"
        "fninit\n\t"
        "jmp dos_run");
}
