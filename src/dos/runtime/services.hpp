// The PC's own services, as the DOS build calls them: DOS (int 21h), the
// video BIOS (int 10h), the keyboard BIOS (int 16h), and the memory that
// lies outside the program's segment (the BIOS data area). Each wrapper
// tells the compiler which registers the interrupt reads and changes, so
// that nothing else it keeps in registers is lost.
#pragma once

#include <cstdint>

namespace timbang::dos {

// The registers of a call to DOS, before and after it. `carry` is the carry
// flag afterwards: DOS sets it for a failure, with the error code in ax.
struct registers {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    bool carry = false;
};

// int 21h. DS:DX is a near address in the program's one segment (all of a
// .COM's segment registers are its own).
inline registers call_dos(registers in) noexcept {
    asm volatile("int $0x21\n\tsetc %b[carry]"
                 : "+a"(in.ax), "+b"(in.bx), "+c"(in.cx), "+d"(in.dx), [carry] "=qm"(in.carry)
                 :
                 : "memory", "cc");
    return in;
}

// int 10h. Some video BIOSes do not keep BP or SI and DI across a scroll.
inline registers call_video(registers in) noexcept {
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(in.ax), "+b"(in.bx), "+c"(in.cx), "+d"(in.dx)
                 :
                 : "esi", "edi", "memory", "cc");
    return in;
}

// int 16h, and the zero flag afterwards, by which the keyboard BIOS tells
// that no key waits.
struct keyboard_result {
    std::uint16_t ax;
    bool zero;
};
inline keyboard_result call_keyboard(std::uint16_t ax) noexcept {
    bool zero = false;
    asm volatile("int $0x16\n\tsetz %b[zero]" : "+a"(ax), [zero] "=qm"(zero) : : "memory", "cc");
    return {ax, zero};
}

// The byte at segment:offset, outside the program's own segment. FS
// is the scratch segment register: the compiler's code never uses it.
inline std::uint8_t far_byte(std::uint16_t segment, std::uint16_t offset) noexcept {
    std::uint8_t value;
    asm volatile("movw %w[segment], %%fs\n\tmovb %%fs:(%%bx), %[value]"
                 : [value] "=q"(value)
                 : [segment] "r"(segment), "b"(offset)
                 : "memory");
    return value;
}

// Ends the process with `status` as its ERRORLEVEL (int 21h, function 4Ch).
[[noreturn]] inline void end_process(std::uint8_t status) noexcept {
    asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4c00 | status)) : "memory");
    __builtin_unreachable();
}

}  // namespace timbang::dos
