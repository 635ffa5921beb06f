// Byte at a time: the program moves a few hundred bytes in a run, and a
// byte loop is the smallest code. This file is compiled with
// -fno-tree-loop-distribute-patterns, without which the compiler would turn
// the loops back into calls of memcpy and memset, that is into themselves.
#include "bytes.hpp"

namespace timbang::dos {

void* copy_bytes(void* to, const void* from, std::size_t size) noexcept {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = in[i];
    }
    return to;
}

void* move_bytes(void* to, const void* from, std::size_t size) noexcept {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    // Backwards when the target lies above the source, so that what is
    // copied overwrites only bytes already copied.
    if (out > in) {
        for (std::size_t i = size; i > 0; --i) {
            out[i - 1] = in[i - 1];
        }
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = in[i];
        }
    }
    return to;
}

void* fill_bytes(void* to, int value, std::size_t size) noexcept {
    auto* out = static_cast<unsigned char*>(to);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<unsigned char>(value);
    }
    return to;
}

int compare_bytes(const void* a, const void* b, std::size_t size) noexcept {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < size; ++i) {
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    return 0;
}

std::size_t string_length(const char* text) noexcept {
    std::size_t size = 0;
    while (text[size] != '\0') {
        ++size;
    }
    return size;
}

}  // namespace timbang::dos
