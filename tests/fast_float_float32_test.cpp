// fast_float with its table of powers of five cut to float's range
// (src/fast_float_float32.hpp): the kept entries are fast_float's own, and
// rounding at both ends of that range reads no entry that was cut.
#include "fast_float_float32.hpp"

#include "float_bits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace timbang {
namespace {

// The primary template, with the whole table as fast_float's header has it.
using whole_table = fast_float::powers_template<int>;

TEST(FastFloatFloat32, KeptEntriesAreFastFloatsOwn) {
    using fast_float::powers;
    for (int q = fast_float::binary_format<float>::smallest_power_of_ten();
         q <= fast_float::binary_format<float>::largest_power_of_ten(); ++q) {
        // The index fast_float computes for 10^q.
        const int index = 2 * (q - powers::smallest_power_of_five);
        for (const int at : {index, index + 1}) {
            EXPECT_EQ(powers::power_of_five_128[at], whole_table::power_of_five_128[at]) << "10^" << q;
        }
    }
}

// fast_float sees a text as w x 10^q, w its first 19 digits. These put q at
// each end of float's range and one past it, and near the ends with more
// digits than w holds, where fast_float tries again (compute_error, the
// digit comparison). A read of a cut entry traps.
TEST(FastFloatFloat32, RoundsAtBothEndsOfFloatsRange) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        std::string_view text;
        float expected;
    } cases[] = {
        {"1e38", 1e38F},  // q = 38
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"3.40282356779733661637539395458142568448e38", inf},  // the midpoint above FLT_MAX
        {"3.40282356779733661637539395458142568447e38", std::numeric_limits<float>::max()},
        {"1e39", inf},    // q = 39
        {"1e-65", 0.0F},  // q = -65
        {"9999999999999999999e-65", 0.0F},
        {"1.4e-45", std::numeric_limits<float>::denorm_min()},
        {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015626e-"
         "46",
         std::numeric_limits<float>::denorm_min()},  // just above half the smallest subnormal
        {"1e-66", 0.0F},                             // q = -66
    };
    for (const auto& c : cases) {
        float value = -1.0F;
        const auto result = fast_float::from_chars(c.text.data(), c.text.data() + c.text.size(), value);
        EXPECT_EQ(result.ec, std::errc()) << c.text;
        EXPECT_EQ(testing::float_bits(value), testing::float_bits(c.expected)) << c.text;
    }
}

}  // namespace
}  // namespace timbang
