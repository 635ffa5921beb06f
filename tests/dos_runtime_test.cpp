// The DOS build's runtime functions, run on the host beside the host's own
// C library, which is the reference.
#include "bytes.hpp"
#include "divide.hpp"
#include "error_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <string>

namespace timbang::dos {
namespace {

// A buffer of distinct bytes, so that a byte copied from the wrong place
// shows.
std::array<unsigned char, 64> numbered() {
    std::array<unsigned char, 64> bytes{};
    // The values run from 1 to 64, none of them 0, so a copied byte also differs from the zeroed
    // arrays that the copy test writes into.
    std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(1));
    return bytes;
}

TEST(DosBytes, CopyFillFindAndCompareAsTheCLibrary) {
    const std::array<unsigned char, 64> source = numbered();
    // No bytes, one, an odd count and the whole buffer: 64 is the most that the arrays hold.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
        SCOPED_TRACE(size);
        // Both arrays start zeroed and are compared whole, so a byte written past `size` but
        // inside the array fails the test as surely as a wrong one before it.
        std::array<unsigned char, 64> ours{};
        std::array<unsigned char, 64> theirs{};
        EXPECT_EQ(copy_bytes(ours.data(), source.data(), size), ours.data());
        std::memcpy(theirs.data(), source.data(), size);
        EXPECT_EQ(ours, theirs);

        // The fill goes over the copy just made: the first `size` bytes turn from the numbered
        // values to A5h, and the rest must still be 0.
        EXPECT_EQ(fill_bytes(ours.data(), 0x1A5, size), ours.data());  // only the low byte counts
        std::memset(theirs.data(), 0x1A5, size);
        EXPECT_EQ(ours, theirs);
    }

    const struct {
        const char* a;
        const char* b;
        std::size_t size;
    } comparisons[] = {
        {"abc", "abc", 3},
        {"abc", "abd", 3},
        {"abd", "abc", 3},
        {"abc", "abd", 2},
        {"", "", 0},
        // Bytes above 127 compare as unsigned: above every ASCII byte.
        {"\xE9", "a", 1},
        {"a", "\xE9", 1},
    };
    for (const auto& row : comparisons) {
        SCOPED_TRACE(std::string(row.a) + " | " + row.b);
        const int ours = compare_bytes(row.a, row.b, row.size);
        const int theirs = std::memcmp(row.a, row.b, row.size);
        // The C standard fixes only the sign of memcmp's result, not its size, so the signs are
        // compared; the two checks together also cover 0, where neither side is below or above.
        EXPECT_EQ(ours < 0, theirs < 0);
        EXPECT_EQ(ours > 0, theirs > 0);
    }

    EXPECT_EQ(string_length(""), 0u);
    EXPECT_EQ(string_length("timbang"), 7u);
    // The literal holds a, NUL, b and its closing NUL; the count has to stop at the first NUL.
    EXPECT_EQ(string_length("a\0b"), 1u);
}

// memmove within one buffer, each way of overlapping and none: the bytes end
// up where memmove puts them.
TEST(DosBytes, MoveWithinOneBuffer) {
    const struct {
        std::size_t to;
        std::size_t from;
        std::size_t size;
    } moves[] = {
        {8, 0, 32},   // up, overlapping
        {0, 8, 32},   // down, overlapping
        {1, 0, 63},   // up by one, the longest
        {0, 1, 63},   // down by one
        {40, 0, 16},  // apart
        {5, 5, 20},   // onto itself
        {3, 9, 0},    // nothing
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(std::to_string(move.from) + " -> " + std::to_string(move.to) + ", " + std::to_string(move.size));
        // Each row starts from fresh buffers, as a move changes its own source where the two
        // ranges overlap. Moving 32 bytes from 0 to 8 in ascending order would overwrite bytes 8
        // to 31 before they are read; moving down, from 8 to 0, a descending order would do the
        // same harm.
        std::array<unsigned char, 64> ours = numbered();
        std::array<unsigned char, 64> theirs = numbered();
        EXPECT_EQ(move_bytes(ours.data() + move.to, ours.data() + move.from, move.size), ours.data() + move.to);
        std::memmove(theirs.data() + move.to, theirs.data() + move.from, move.size);
        EXPECT_EQ(ours, theirs);
    }
}

TEST(DosDivide, UnsignedAsTheOperators) {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const struct {
        std::uint64_t dividend;
        std::uint64_t divisor;
    } rows[] = {
        {0, 1},
        {1, 1},
        {7, 2},
        {max, 1},
        {max, max},
        {max - 1, max},
        {5, max},
        {1'000'000'000'000'000'000, 10},
        {0x1'0000'0000, 0xFFFF'FFFF},            // just past 32 bits
        {0xFFFF'FFFF'FFFF'FFFF, 0x1'0000'0001},  // a divisor past 32 bits
        {max, 0x8000'0000'0000'0001},            // a divisor above 2^63
        {0xF000'0000'0000'0000, 0x8000'0000'0000'0000},
    };
    // The host's own operators give the expected values, so no divisor here may be 0, which is
    // undefined for them. Worked by hand, 2^32 / (2^32 - 1) gives 1 remainder 1, and (2^64 - 1) /
    // (2^32 + 1) gives 2^32 - 1 remainder 0.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.dividend) + " / " + std::to_string(row.divisor));
        const quotient_remainder result = divide(row.dividend, row.divisor);
        EXPECT_EQ(result.quotient, row.dividend / row.divisor);
        EXPECT_EQ(result.remainder, row.dividend % row.divisor);
    }
    // And numbers of every length.
    std::mt19937_64 random(21);
    for (int i = 0; i < 2000; ++i) {
        // The shift by 0 to 63 varies the number of significant bits; unshifted, nearly all values
        // would be close to 64 bits long. The seed is fixed, so a failing pair comes up again on
        // the next run.
        const std::uint64_t dividend = random() >> (random() % 64);
        // Setting the lowest bit keeps the divisor from being 0 after a long shift.
        const std::uint64_t divisor = (random() >> (random() % 64)) | 1;
        const quotient_remainder result = divide(dividend, divisor);
        // ASSERT rather than EXPECT: the first wrong pair ends the test instead of filling the log
        // with up to 2000 of them.
        ASSERT_EQ(result.quotient, dividend / divisor) << dividend << " / " << divisor;
        ASSERT_EQ(result.remainder, dividend % divisor) << dividend << " % " << divisor;
    }
}

TEST(DosDivide, SignedRoundsTowardZero) {
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // The quotient is cut toward zero and the remainder takes the dividend's sign: -7 / 2 is -3
    // remainder -1, 7 / -2 is -3 remainder 1. The pair min, -1 must stay out, since its quotient
    // 2^63 does not fit and the host's operator is undefined for it; min + 1, -1 is the nearest
    // that fits, giving max.
    const struct {
        std::int64_t dividend;
        std::int64_t divisor;
    } rows[] = {
        {7, 2},   {-7, 2},    {7, -2},    {-7, -2},   {0, -5},       {-1, 3},
        {min, 1}, {min, max}, {max, min}, {min, min}, {min + 1, -1}, {min, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.dividend) + " / " + std::to_string(row.divisor));
        const signed_quotient_remainder result = divide_signed(row.dividend, row.divisor);
        EXPECT_EQ(result.quotient, row.dividend / row.divisor);
        EXPECT_EQ(result.remainder, row.dividend % row.divisor);
    }
}

TEST(DosErrorText, DosWordsAndTheCodeOtherwise) {
    EXPECT_STREQ(error_text(5), "Access denied");
    EXPECT_STREQ(error_text(invalid_handle), "Invalid handle");
    EXPECT_STREQ(error_text(disk_full), "Insufficient disk space");
    // A code without words of its own is given as a decimal number, 0 and negative codes included.
    EXPECT_STREQ(error_text(0), "DOS error 0");
    EXPECT_STREQ(error_text(87), "DOS error 87");
    EXPECT_STREQ(error_text(-12), "DOS error -12");
    // The smallest int has no positive counterpart in an int, so digits made by negating the code
    // first would overflow here.
    EXPECT_STREQ(error_text(std::numeric_limits<int>::min()), "DOS error -2147483648");
}

}  // namespace
}  // namespace timbang::dos
