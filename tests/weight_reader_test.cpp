#include "weight_reader.hpp"

#include "float_bits.hpp"
#include "run_source.hpp"
#include "string_source.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace timbang {
namespace {

using testing::run_source;
using testing::string_source;

// What a read gave, with what it left behind.
struct outcome {
    read_status status;
    float value;
    std::string unread;
    int end_answers;
    bool input_ended;
};

outcome read_all(const std::string& input, std::size_t block) {
    string_source source(input, block);
    const read_result r = read_weight(source);
    outcome o{r.status, r.value, std::string(r.unread.begin(), r.unread.end()), 0, r.input_ended};
    o.unread += source.rest();
    o.end_answers = source.end_answers();
    return o;
}

std::uint32_t bits(float f) { return testing::float_bits(f); }

// Each entry marks with '$' where reading must stop: what follows it is what
// the reader leaves unread.
struct entry_case {
    std::string marked;
    read_status status;
    std::uint32_t bits;  // checked when status is number
};

const read_status number = read_status::number;
const read_status no_number = read_status::no_number;
const read_status end_of_input = read_status::end_of_input;

const entry_case entry_cases[] = {
    // plain entries, and what stays after them
    {"65$\n", number, 0x42820000},
    {"\n\n   \n\t72.5$\n", number, 0x42910000},
    {"72.5$kg\n", number, 0x42910000},
    {"65$ abc\n", number, 0x42820000},
    {"42$", number, 0x42280000},
    {"\v\f\r 7$\n", number, 0x40E00000},
    // forms of digits and point
    {"+.5$\n", number, 0x3F000000},
    {"5.$\n", number, 0x40A00000},
    {"007$\n", number, 0x40E00000},
    {"1.2$.3\n", number, 0x3F99999A},
    {"-7$-3", number, 0xC0E00000},
    // exponents
    {"1e2$\n", number, 0x42C80000},
    {"1E+2$\n", number, 0x42C80000},
    {"25e-1$\n", number, 0x40200000},
    {"5.e1$\n", number, 0x42480000},
    {"1.5e1$.5", number, 0x41700000},
    {"1e$x", number, 0x3F800000},  // an 'e' without digits is taken, as exponent 0
    {"1E-$x", number, 0x3F800000},
    {"1e$", number, 0x3F800000},
    // zeros
    {"0$\n", number, 0x00000000},
    {"-0$\n", number, 0x80000000},
    {"-0.000$\n", number, 0x80000000},
    {"0e99999999999999999999$\n", number, 0x00000000},
    {"-.0e-5$\n", number, 0x80000000},
    // near the thresholds: the stored float is judged, not the text
    {"69.999998$\n", number, 0x428C0000},
    {"40.000001$\n", number, 0x42200000},
    {"99.999999$\n", number, 0x42C80000},
    // the top of the range
    {"3.4028235e38$\n", number, 0x7F7FFFFF},
    {"3.40282356779733661637539395458142568448e38$\n", number, 0x7F7FFFFF},  // the midpoint
    {"340282366920938463463374607431768211455$\n", number, 0x7F7FFFFF},      // 2^128 - 1
    {"340282366920938463463374607431768211455.999$\n", number, 0x7F7FFFFF},
    {"340282366920938463463374607431768211456$\n", number, 0x7F800000},  // 2^128
    {"-340282366920938463463374607431768211456$\n", number, 0xFF800000},
    {"1e39$\n", number, 0x7F800000},
    {"-1e39$\n", number, 0xFF800000},
    {"1e99999999999999999999999999$\n", number, 0x7F800000},
    // the bottom of the range
    {"1.1754942e-38$\n", number, 0x007FFFFF},
    {"1e-40$\n", number, 0x000116C2},
    {"1.40129846432481707092372958328991613128026194187651577175706828388979108268586060148663818836212158203125e-45$",
     number, 0x00000001},  // 2^-149 exactly
    {"1.40129846432481707092372958328991613128026194187651577175706828388979108268586060148663818836212158203124e-45$",
     number, 0x00000000},  // just below it
    {"1e-45$\n", number, 0x00000000},
    {"-1e-45$\n", number, 0x80000000},
    {"1e-50$\n", number, 0x00000000},
    {"-1e-50$\n", number, 0x80000000},
    {"1e-99999999999999999999999$\n", number, 0x00000000},
    // digits that only count toward the magnitude, or decide the rounding from afar
    {"0." + std::string(299, '0') + "1e300$\n", number, 0x3F800000},
    {"1" + std::string(300, '0') + "e-300$\n", number, 0x3F800000},
    {"16777217$\n", number, 0x4B800000},                                 // a tie: to even
    {"16777217." + std::string(300, '0') + "$\n", number, 0x4B800000},   // still a tie
    {"16777217." + std::string(300, '0') + "1$\n", number, 0x4B800001},  // just above the tie
    {"16777216." + std::string(300, '9') + "$\n", number, 0x4B800000},
    // the words, only in capitals and only after a sign
    {"+INF$\n", number, 0x7F800000},
    {"-INF$\n", number, 0xFF800000},
    {"+INF$INITY\n", number, 0x7F800000},
    {"+NAN$\n", number, 0x7FC00000},
    {"-NAN$\n", number, 0xFFC00000},
    {"$INF\n", no_number, 0},
    {"$NAN\n", no_number, 0},
    {"+$inf\n", no_number, 0},
    {"-$nan\n", no_number, 0},
    {"+I$nf\n", no_number, 0},
    {"+IN$X\n", no_number, 0},
    {"+NA$\n", no_number, 0},
    {"-IN$", no_number, 0},
    // no number at all
    {"$abc\n", no_number, 0},
    {"  $x65\n", no_number, 0},
    {"+$\n", no_number, 0},
    {"-$", no_number, 0},
    {"-$ 5\n", no_number, 0},
    {"+$-5\n", no_number, 0},
    {".$\n", no_number, 0},
    {"+.$e5\n", no_number, 0},
    {"$e5\n", no_number, 0},
    {"$\x80"
     "5\n",
     no_number, 0},  // bytes above 127 are not white space
    {"$\xa0"
     "5\n",
     no_number, 0},
    // no entry before the input ends
    {"$", end_of_input, 0},
    {"  \n\t\v\f\r\n$", end_of_input, 0},
};

class ReadWeight : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReadWeight, ReadsEachEntryAndStopsWhereItMust) {
    for (const entry_case& row : entry_cases) {
        const std::size_t mark = row.marked.find('$');
        ASSERT_NE(mark, std::string::npos) << row.marked;
        const std::string input = std::string(row.marked).erase(mark, 1);
        SCOPED_TRACE(input);

        const outcome got = read_all(input, GetParam());
        EXPECT_EQ(got.status, row.status);
        if (row.status == number) {
            EXPECT_EQ(bits(got.value), row.bits) << std::hex << bits(got.value);
        }
        EXPECT_EQ(got.unread, input.substr(mark));
        EXPECT_LE(got.end_answers, 1) << "asked again for input after it had ended";
        EXPECT_EQ(got.input_ended, got.end_answers == 1);
    }
}

// Blocks of one byte put a block boundary between every two bytes.
INSTANTIATE_TEST_SUITE_P(BlockSizes, ReadWeight,
                         ::testing::Values(std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                           std::size_t{512}),
                         [](const auto& param_info) { return "block_" + std::to_string(param_info.param); });

// An entry that ends exactly where its block does: whether the input goes on
// is for the next block to tell, not for the empty rest of this one. A word
// is over at its last letter; a decimal looks one byte further, into the
// next block.
TEST(ReadWeightAtABlocksEnd, TellsWhetherTheInputGoesOn) {
    constexpr std::size_t block = 512;
    const struct {
        std::string entry;
        std::uint32_t bits;
    } rows[] = {
        {"+INF", 0x7F800000}, {"-INF", 0xFF800000}, {"+NAN", 0x7FC00000}, {"-NAN", 0xFFC00000},
        {"65", 0x42820000},   {"-7.5", 0xC0F00000}, {"1e2", 0x42C80000},
    };
    for (const auto& row : rows) {
        for (const std::string after : {"\n", " kg\n", ""}) {
            const std::string input = std::string(block - row.entry.size(), ' ') + row.entry + after;
            SCOPED_TRACE(input.substr(block - row.entry.size()));
            const outcome got = read_all(input, block);
            EXPECT_EQ(got.status, number);
            EXPECT_EQ(bits(got.value), row.bits) << std::hex << bits(got.value);
            EXPECT_EQ(got.unread, after);
            // Ended only where the reader looked past the last byte and found nothing.
            EXPECT_EQ(got.input_ended, got.end_answers == 1);
            if (!after.empty()) {
                EXPECT_FALSE(got.input_ended);
            }
        }
    }
}

// Entries of a few MiB: the reader keeps no more of them than it needs.
TEST(ReadWeightLong, ReadsHugeEntries) {
    constexpr std::size_t mib = 1 << 20;
    const struct {
        const char* what;
        std::string input;
        std::uint32_t bits;
    } cases[] = {
        {"blank lines before the number", std::string(4 * mib, '\n') + std::string(mib, ' ') + "65\n", 0x42820000},
        {"digits before the point", "6" + std::string(4 * mib, '0') + "e-" + std::to_string(4 * mib) + "\n",
         0x40C00000},
        {"digits after the point", "65." + std::string(4 * mib, '0') + "\n", 0x42820000},
        {"zeros after the point before the digits",
         "0." + std::string(4 * mib, '0') + "65e" + std::to_string(4 * mib + 2) + "\n", 0x42820000},
        {"an exponent of a million digits", "1e" + std::string(mib, '0') + "1\n", 0x41200000},
        {"a huge exponent", "1e" + std::string(mib, '9') + "\n", 0x7F800000},
        {"a huge negative exponent", "1e-" + std::string(mib, '9') + "\n", 0x00000000},
        {"a huge number", std::string(mib, '9') + "\n", 0x7F800000},
        {"a nonzero digit far after a tie decides it", "16777217." + std::string(4 * mib, '0') + "1\n", 0x4B800001},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const outcome got = read_all(row.input, 512);
        EXPECT_EQ(got.status, number);
        EXPECT_EQ(bits(got.value), row.bits) << std::hex << bits(got.value);
        EXPECT_EQ(got.unread, "\n");
    }
}

// Entries longer than any exponent that fits a few digits: the typed
// exponent must still be able to bring the value back from the digits' side.
TEST(ReadWeightLong, BalancesDigitsAgainstAHugeExponent) {
    constexpr std::size_t hundred_million = 100'000'000;
    const struct {
        const char* what;
        run_source input;
        std::uint32_t bits;
    } cases[] = {
        {"a hundred million zeros after the point", run_source("0.", '0', hundred_million, "1e100000001\n"),
         0x3F800000},
        {"a hundred million zeros before the point", run_source("1", '0', hundred_million + 1, "e-100000001\n"),
         0x3F800000},
    };
    for (auto row : cases) {
        SCOPED_TRACE(row.what);
        const read_result got = read_weight(row.input);
        EXPECT_EQ(got.status, number);
        EXPECT_EQ(bits(got.value), row.bits) << std::hex << bits(got.value);
        std::string unread(got.unread.begin(), got.unread.end());
        for (auto block = row.input.next_block(); !block.empty(); block = row.input.next_block()) {
            unread.append(block.begin(), block.end());
        }
        EXPECT_EQ(unread, "\n");
    }
}

}  // namespace
}  // namespace timbang
