// Every line of a public corpus of decimal strings with their correctly
// rounded float32 bits (tests/data/README-float32-cases.md tells its origin).
#include "weight_reader.hpp"

#include "float_bits.hpp"
#include "string_source.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace timbang {
namespace {

std::uint32_t read_bits(const std::string& entry) {
    testing::string_source source(entry + "\n");
    const read_result r = read_weight(source);
    if (r.status != read_status::number || std::string(r.unread.begin(), r.unread.end()) != "\n") {
        ADD_FAILURE() << "not read whole: " << entry;
    }
    return testing::float_bits(r.value);
}

TEST(Float32Corpus, EveryStringGivesItsBitsWithEitherSign) {
    std::ifstream corpus(TIMBANG_CORPUS);
    ASSERT_TRUE(corpus) << "cannot open " << TIMBANG_CORPUS;

    std::size_t lines = 0;
    std::size_t failures = 0;
    for (std::string line; std::getline(corpus, line);) {
        ++lines;
        ASSERT_GT(line.size(), 9U) << "line " << lines;
        const auto expected = static_cast<std::uint32_t>(std::stoul(line.substr(0, 8), nullptr, 16));
        const std::string decimal = line.substr(9);

        const std::uint32_t positive = read_bits(decimal);
        const std::uint32_t negative = read_bits("-" + decimal);
        if (positive != expected || negative != (expected | 0x80000000U)) {
            // Name the first few in full; the count tells the rest.
            if (++failures <= 20) {
                ADD_FAILURE() << "line " << lines << ": " << decimal << " gave " << std::hex << positive << " and "
                              << negative << ", expected " << expected;
            }
        }
    }
    EXPECT_EQ(failures, 0U);
    EXPECT_EQ(lines, 44382U) << "the corpus is incomplete";
}

}  // namespace
}  // namespace timbang
