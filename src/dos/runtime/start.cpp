// The start of the program, as DOS loads a .COM: the image at offset 100h of
// a segment that holds all of it, the PSP below it, every segment register
// on that segment, and the stack pointer at its top. The code is the
// compiler's 32-bit code in 16-bit mode (-m16), which addresses the one
// segment flat: nothing may move it.
#include "command_tail.hpp"
#include "services.hpp"

#include <cstddef>
#include <span>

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

// The entry, first in the image (at 100h). The stack pointer's upper half
// is cleared: the compiler's code addresses the stack through ESP, and a
// stray bit there would point past the segment. FNINIT leaves the
// coprocessor in its 80-bit format, rounding to nearest, with every
// exception masked, whatever the program before left in it; CLD gives the
// string instructions the direction the compiler assumes.
extern "C" [[gnu::naked, gnu::section(".text.start")]] void dos_start() {
    asm("movzwl %sp, %esp\n\t"
        "cld\n\t"
        "fninit\n\t"
        "jmp dos_run");
}
