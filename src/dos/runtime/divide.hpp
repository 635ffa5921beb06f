// 64-bit division for the DOS build. A 386 divides 64 bits by 32 at most, so
// the compiler calls libgcc's __udivdi3, __divdi3, __umoddi3 and __moddi3
// for a division of 64-bit numbers; c_library.cpp gives these their names.
#pragma once

#include <cstdint>

namespace timbang::dos {

struct quotient_remainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// `divisor` is not 0, as for the operator: the compiler's code never calls
// with 0 but for a division that is undefined anyway.
quotient_remainder divide(std::uint64_t dividend, std::uint64_t divisor) noexcept;

// As the / and % operators on signed numbers: the quotient rounded toward
// zero, the remainder with the dividend's sign.
struct signed_quotient_remainder {
    std::int64_t quotient;
    std::int64_t remainder;
};
signed_quotient_remainder divide_signed(std::int64_t dividend, std::int64_t divisor) noexcept;

}  // namespace timbang::dos
