// A float's IEEE 754 bits, to compare values exactly (-0, NaN's sign).
// std::memcpy rather than std::bit_cast, which libc++ has only from 14 on.
#pragma once

#include <cstdint>
#include <cstring>

namespace timbang::testing {

inline std::uint32_t float_bits(float f) noexcept {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace timbang::testing
