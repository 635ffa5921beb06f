/*
 * Pins where judge_weight changes its verdict and the exact text that verdict_text gives for each
 * one. A bound belongs to the verdict above it: light lies below 40, passable starts at 40, great
 * at 70 and heavy at 100. Infinities are sorted like other weights, while NaN gets no verdict.
 */
#include "verdict.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace timbang {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();

// The nearest float on the lower side. Nothing lies between below(40.0F) and 40.0F, so a bound
// that is off by one step, or that takes in the wrong side, fails a row.
float below(float x) { return std::nextafter(x, -inf); }
float above(float x) { return std::nextafter(x, inf); }

TEST(JudgeWeight, SortsEveryKindOfWeight) {
    const struct {
        const char* what;
        float berat;
        verdict expected;
    } cases[] = {
        // zeros, negatives and the far low end
        {"0", 0.0F, verdict::light},
        {"-0", -0.0F, verdict::light},
        {"-1", -1.0F, verdict::light},
        {"-FLT_MAX", -std::numeric_limits<float>::max(), verdict::light},
        {"-inf", -inf, verdict::light},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min(), verdict::light},
        {"negative subnormal", -std::numeric_limits<float>::denorm_min(), verdict::light},
        {"largest subnormal", below(std::numeric_limits<float>::min()), verdict::light},
        // around 40
        {"below 40", below(40.0F), verdict::light},
        {"40", 40.0F, verdict::passable},
        {"above 40", above(40.0F), verdict::passable},
        {"55", 55.0F, verdict::passable},
        // around 70
        {"below 70", below(70.0F), verdict::passable},
        {"70", 70.0F, verdict::great},
        {"above 70", above(70.0F), verdict::great},
        // around 100
        {"below 100", below(100.0F), verdict::great},
        {"100", 100.0F, verdict::heavy},
        {"above 100", above(100.0F), verdict::heavy},
        // the far high end
        {"FLT_MAX", std::numeric_limits<float>::max(), verdict::heavy},
        {"inf", inf, verdict::heavy},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Comparing optionals makes a missing verdict a plain mismatch, with no need to unwrap it
        // first.
        EXPECT_EQ(judge_weight(row.berat), std::optional(row.expected));
    }
}

// NaN compares false with every number, so a chain of comparisons alone would drop it into
// whichever branch comes last. Both signs are tried.
TEST(JudgeWeight, GivesNoVerdictForNaN) {
    EXPECT_EQ(judge_weight(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(judge_weight(-std::numeric_limits<float>::quiet_NaN()), std::nullopt);
}

TEST(VerdictText, HoldsEachLineExactly) {
    const struct {
        verdict v;
        const char* text;
        // Counts both line feeds but no terminating null: the heavy line has 30 characters between
        // its two line feeds, which makes 32.
        std::size_t length;
    } cases[] = {
        {verdict::light, "\n!!Keputusanya  Mak oi.. ringannye!!\n", 37},
        {verdict::passable, "\n!! Keputusanya  Boleh tahan aa\n", 32},
        {verdict::great, "\n!! Keputusanya  pergh.. caya lah\n", 34},
        {verdict::heavy, "\n!! Keputusanya  Berat nie woii\n", 32},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(verdict_text(row.v), row.text);
        EXPECT_EQ(verdict_text(row.v).size(), row.length);
    }
}

}  // namespace
}  // namespace timbang
