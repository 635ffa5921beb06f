// The C library's names for what the compiler's code and libstdc++'s
// headers call, on DOS, where there is no C library: each is the DOS
// runtime's function of the same job.
#include "bytes.hpp"
#include "divide.hpp"
#include "error_text.hpp"

#include <cstddef>
#include <cstdint>

extern "C" {

void* memcpy(void* to, const void* from, std::size_t size) { return timbang::dos::copy_bytes(to, from, size); }
void* memmove(void* to, const void* from, std::size_t size) { return timbang::dos::move_bytes(to, from, size); }
void* memset(void* to, int value, std::size_t size) { return timbang::dos::fill_bytes(to, value, size); }
// The text input looks through every block of the input twice with memchr
// (for a Ctrl-Z, for a carriage return): a byte loop of the compiler's took
// a third of the program's time on a long input, where the processor's own
// search (REPNE SCASB, ES being the program's one segment) takes next to
// none. At most 64 KB: the size fits CX, and DI ends past the last byte
// compared.
void* memchr(const void* in, int value, std::size_t size) {
    if (size == 0) {
        return nullptr;
    }
    const char* at = static_cast<const char*>(in);
    bool found = false;
    asm("repne scasb"
        : "+D"(at), "+c"(size), "=@ccz"(found)
        : "a"(value), "m"(*static_cast<const char(*)[]>(in))
        : "cc");
    return found ? const_cast<char*>(at - 1) : nullptr;
}
int memcmp(const void* a, const void* b, std::size_t size) { return timbang::dos::compare_bytes(a, b, size); }
std::size_t strlen(const char* text) { return timbang::dos::string_length(text); }
char* strerror(int code) { return const_cast<char*>(timbang::dos::error_text(code)); }

// libgcc's 64-bit division, by its names.
std::uint64_t __udivdi3(std::uint64_t a, std::uint64_t b) { return timbang::dos::divide(a, b).quotient; }
std::uint64_t __umoddi3(std::uint64_t a, std::uint64_t b) { return timbang::dos::divide(a, b).remainder; }
std::int64_t __divdi3(std::int64_t a, std::int64_t b) { return timbang::dos::divide_signed(a, b).quotient; }
std::int64_t __moddi3(std::int64_t a, std::int64_t b) { return timbang::dos::divide_signed(a, b).remainder; }
// The quotient and the remainder of one division, for a / b beside a % b.
std::uint64_t __udivmoddi4(std::uint64_t a, std::uint64_t b, std::uint64_t* remainder) {
    const timbang::dos::quotient_remainder result = timbang::dos::divide(a, b);
    if (remainder != nullptr) {
        *remainder = result.remainder;
    }
    return result.quotient;
}
std::int64_t __divmoddi4(std::int64_t a, std::int64_t b, std::int64_t* remainder) {
    const timbang::dos::signed_quotient_remainder result = timbang::dos::divide_signed(a, b);
    if (remainder != nullptr) {
        *remainder = result.remainder;
    }
    return result.quotient;
}

}  // extern "C"
