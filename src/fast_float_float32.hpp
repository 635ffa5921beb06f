// fast_float, with its table of powers of five cut to what a float reaches.
// Every source that uses fast_float includes this in place of
// <fast_float/fast_float.h>: one that did not would give fast_float's class
// of powers its whole table, a second definition of one class in the
// program.
//
// fast_float rounds with a table of 128-bit powers of five, 5^-342 to 5^308,
// which double needs. The reader rounds to float only, and for a float
// fast_float gives 0 or infinity for any power of ten outside
// [binary_format<float>::smallest_power_of_ten(), largest_power_of_ten()]
// (-65 to 38) before it looks at the table, so a sixth of the table is ever
// read. The rest, data that compresses badly, would be a large part of what
// the web page downloads and compiles at every load, and of the DOS
// program's one 64 KB segment. So the table here is fast_float's class of
// powers with only the entries of that range, computed when compiling by
// fast_float's own rule (tests/fast_float_float32_test.cpp holds them to
// fast_float's table).
//
// Where the table is read, in fast_float 3.9: compute_product_approximation,
// at index 2 * (q - smallest_power_of_five) and the one after it, called
// from compute_float, which returns 0 or infinity first for q outside the
// float range, and from compute_error, called only when compute_float gives
// different results for the digits w and w + 1, which it never does outside
// that range (0 for both, or infinity for both). Clinger's fast path, the
// digit comparison (bigint) and the parsing read other tables. A read
// outside the kept entries traps rather than rounding with a wrong power.
//
// The class must be specialised before fast_float's functions, which name
// it, are seen: hence the order of the includes here.
#pragma once

// clang-format off
#include <fast_float/float_common.h>
#include <fast_float/fast_table.h>
// clang-format on

#include <array>
#include <cstddef>
#include <cstdint>

namespace timbang::float32_powers {

// The whole table's bounds, for double, as fast_float's own class has them.
using full_table = fast_float::powers_template<int>;
constexpr int smallest_power = full_table::smallest_power_of_five;
constexpr int largest_power = full_table::largest_power_of_five;

// The powers a float reaches, and where they sit in the whole table.
constexpr int smallest_kept_power = fast_float::binary_format<float>::smallest_power_of_ten();
constexpr int largest_kept_power = fast_float::binary_format<float>::largest_power_of_ten();
constexpr int first_kept_index = 2 * (smallest_kept_power - smallest_power);
constexpr std::size_t kept_entries = 2 * static_cast<std::size_t>(largest_kept_power - smallest_kept_power + 1);

static_assert(smallest_power == fast_float::binary_format<double>::smallest_power_of_ten() &&
                  largest_power == fast_float::binary_format<double>::largest_power_of_ten() &&
                  full_table::number_of_entries == 2 * (largest_power - smallest_power + 1),
              "fast_float's table is no longer one pair for each of double's powers of ten");
static_assert(smallest_power <= smallest_kept_power && smallest_kept_power < 0 && 0 < largest_kept_power &&
                  largest_kept_power <= largest_power,
              "float's powers of ten are no longer within the table's");

// A natural number in 32-bit limbs, least significant first, wide enough
// for the largest number the table's rule below divides. Written to keep
// the steps of its evaluation within what compilers allow one constant.
class natural {
public:
    static constexpr std::size_t limbs = 16;

    static constexpr natural power_of_two(int exponent) {
        natural n;
        n.limb_[static_cast<std::size_t>(exponent) / 32] = std::uint32_t{1} << (exponent % 32);
        return n;
    }

    constexpr void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& l : limb_) {
            const std::uint64_t product = std::uint64_t{l} * factor + carry;
            l = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
    }
    // Rounded down.
    constexpr void divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = limbs; i-- > 0;) {
            const std::uint64_t part = (remainder << 32) | limb_[i];
            limb_[i] = static_cast<std::uint32_t>(part / divisor);
            remainder = part % divisor;
        }
    }
    constexpr void add_one() {
        for (std::uint32_t& l : limb_) {
            if (++l != 0) {
                break;
            }
        }
    }
    constexpr int bit_length() const {
        std::size_t i = limbs;
        while (i > 0 && limb_[i - 1] == 0) {
            --i;
        }
        int length = static_cast<int>(i) * 32;
        for (std::uint32_t top = i > 0 ? limb_[i - 1] : 0; top < 0x8000'0000U && length > 0; top <<= 1) {
            --length;
        }
        return length;
    }
    // The 64 bits that begin `low` bits up; bits below 0 are zeros.
    constexpr std::uint64_t bits_from(int low) const {
        std::uint64_t word = 0;
        for (int i = 63; i >= 0; --i) {
            const int at = low + i;
            const bool set = at >= 0 && (limb_[static_cast<std::size_t>(at) / 32] >> (at % 32) & 1U) != 0;
            word = word << 1 | (set ? 1U : 0U);
        }
        return word;
    }

private:
    std::array<std::uint32_t, limbs> limb_{};
};

// 5^13 is the largest power of five in a limb: the rule below multiplies
// and divides by it, a step for thirteen.
constexpr std::uint32_t five_to_the_13 = 1'220'703'125;

// n times `step` by five, in steps of 5^13 and one for the rest.
template <class Step>
constexpr void by_fives(natural& x, int n, Step step) {
    for (; n >= 13; n -= 13) {
        step(x, five_to_the_13);
    }
    std::uint32_t rest = 1;
    for (; n > 0; --n) {
        rest *= 5;
    }
    step(x, rest);
}

constexpr natural five_to_the(int n) {
    natural power = natural::power_of_two(0);
    by_fives(power, n, [](natural& x, std::uint32_t f) { x.multiply(f); });
    return power;
}

// The 128 bits from the top one down, shifted up if there are fewer: the
// high and the low word.
constexpr std::array<std::uint64_t, 2> top_128_bits(const natural& n) {
    const int low = n.bit_length() - 128;
    return {n.bits_from(low + 64), n.bits_from(low)};
}

// fast_float's entry for 5^q: 5^q truncated to 128 bits for q >= 0; for q
// below, 2^b / 5^-q rounded down plus one, then truncated, with b = z + 127
// where 5^-q < 2^64 (q >= -27) and b = 2z + 128 otherwise, z the bit length
// of 5^-q.
constexpr std::array<std::uint64_t, 2> entry(int q) {
    const natural five_to_the_n = five_to_the(q < 0 ? -q : q);
    if (q >= 0) {
        return top_128_bits(five_to_the_n);
    }
    const int z = five_to_the_n.bit_length();
    natural reciprocal = natural::power_of_two(q >= -27 ? z + 127 : 2 * z + 128);
    // floor(floor(x / a) / b) is floor(x / (a b))
    by_fives(reciprocal, -q, [](natural& x, std::uint32_t d) { x.divide(d); });
    reciprocal.add_one();
    return top_128_bits(reciprocal);
}

static_assert(2 * five_to_the(-smallest_kept_power).bit_length() + 129 <= static_cast<int>(natural::limbs) * 32,
              "the reciprocals of the kept powers need more limbs");

constexpr std::array<std::uint64_t, kept_entries> kept_table() {
    std::array<std::uint64_t, kept_entries> table{};
    for (int q = smallest_kept_power; q <= largest_kept_power; ++q) {
        const std::array<std::uint64_t, 2> words = entry(q);
        const auto at = 2 * static_cast<std::size_t>(q - smallest_kept_power);
        table[at] = words[0];
        table[at + 1] = words[1];
    }
    return table;
}

// Indexed as fast_float indexes its array.
struct kept_powers {
    static constexpr std::array<std::uint64_t, kept_entries> entries = kept_table();

    std::uint64_t operator[](int index) const noexcept {
        const int at = index - first_kept_index;
        if (at < 0 || static_cast<std::size_t>(at) >= kept_entries) {
            __builtin_trap();
        }
        return entries[static_cast<std::size_t>(at)];
    }
};

}  // namespace timbang::float32_powers

namespace fast_float {

template <>
struct powers_template<void> {
    static constexpr int smallest_power_of_five = timbang::float32_powers::smallest_power;
    static constexpr int largest_power_of_five = timbang::float32_powers::largest_power;
    static constexpr int number_of_entries = timbang::float32_powers::full_table::number_of_entries;
    static constexpr timbang::float32_powers::kept_powers power_of_five_128{};
};

}  // namespace fast_float

#include <fast_float/fast_float.h>
