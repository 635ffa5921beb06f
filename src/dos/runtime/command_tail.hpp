// The command line as DOS hands it over: the words typed after the program's
// name, in its PSP at 81h, one line ended by a carriage return, at most 127
// bytes (their number at 80h). main takes them as argc and argv.
#pragma once

#include <array>
#include <span>

namespace timbang::dos {

struct arguments {
    // Every word of a 127-byte tail, each with its NUL, fits.
    std::array<char, 128> text{};
    // The program's name, a word for every other byte of the tail at most,
    // and the closing null pointer.
    std::array<char*, 66> values{};
    int count = 0;
};

// Splits `tail` into words at blanks (spaces and tabs), up to its first
// carriage return: values[0] is the program's name, then the words, then a
// null pointer. A tail longer than 127 bytes is cut there.
void split_command_tail(std::span<const char> tail, arguments& into) noexcept;

}  // namespace timbang::dos
