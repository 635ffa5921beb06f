#include "divide.hpp"

namespace timbang::dos {

quotient_remainder divide(std::uint64_t dividend, std::uint64_t divisor) noexcept {
    // Long division, a bit at a time: shifts, comparisons and subtractions
    // of 64 bits, which the 386 does in two instructions each, so nothing
    // here calls back into a division.
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    // Before each shift the remainder holds fewer bits than have been
    // shifted in, at most 63: the shift loses none.
    for (int bit = 63; bit >= 0; --bit) {
        remainder = (remainder << 1) | ((dividend >> bit) & 1);
        if (remainder >= divisor) {
            remainder -= divisor;
            quotient |= std::uint64_t{1} << bit;
        }
    }
    return {quotient, remainder};
}

signed_quotient_remainder divide_signed(std::int64_t dividend, std::int64_t divisor) noexcept {
    // Magnitudes in unsigned arithmetic, where the most negative number has
    // one too.
    const bool dividend_negative = dividend < 0;
    const bool divisor_negative = divisor < 0;
    const std::uint64_t top =
        dividend_negative ? 0 - static_cast<std::uint64_t>(dividend) : static_cast<std::uint64_t>(dividend);
    const std::uint64_t bottom =
        divisor_negative ? 0 - static_cast<std::uint64_t>(divisor) : static_cast<std::uint64_t>(divisor);
    const quotient_remainder magnitude = divide(top, bottom);
    const std::uint64_t quotient = dividend_negative != divisor_negative ? 0 - magnitude.quotient : magnitude.quotient;
    const std::uint64_t remainder = dividend_negative ? 0 - magnitude.remainder : magnitude.remainder;
    return {static_cast<std::int64_t>(quotient), static_cast<std::int64_t>(remainder)};
}

}  // namespace timbang::dos
