// Checks the installed verdict rule from outside the project: the header
// found as <timbang/verdict.hpp>, the library linked, the rule and its texts
// as the program uses them. Exit status 0 when all hold.
#include <timbang/verdict.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

namespace {

struct verdict_case {
    float berat;
    std::optional<timbang::verdict> want;
};

constexpr float infinity = std::numeric_limits<float>::infinity();

const verdict_case cases[] = {
    // each threshold belongs to the range above it
    {39.999996F, timbang::verdict::light},
    {40.0F, timbang::verdict::passable},
    {69.99999F, timbang::verdict::passable},
    {70.0F, timbang::verdict::great},
    {99.99999F, timbang::verdict::great},
    {100.0F, timbang::verdict::heavy},
    // the ends of the range, and no number at all
    {-infinity, timbang::verdict::light},
    {infinity, timbang::verdict::heavy},
    {std::nanf(""), std::nullopt},
};

struct text_case {
    timbang::verdict v;
    std::string_view want;
};

const text_case texts[] = {
    {timbang::verdict::light, "\n!!Keputusanya  Mak oi.. ringannye!!\n"},
    {timbang::verdict::passable, "\n!! Keputusanya  Boleh tahan aa\n"},
    {timbang::verdict::great, "\n!! Keputusanya  pergh.. caya lah\n"},
    {timbang::verdict::heavy, "\n!! Keputusanya  Berat nie woii\n"},
};

}  // namespace

int main() {
    int failures = 0;
    for (const verdict_case& c : cases) {
        if (timbang::judge_weight(c.berat) != c.want) {
            std::printf("judge_weight(%.9g): wrong verdict\n", static_cast<double>(c.berat));
            ++failures;
        }
    }
    for (const text_case& t : texts) {
        if (timbang::verdict_text(t.v) != t.want) {
            std::printf("verdict_text(%d): wrong text\n", static_cast<int>(t.v));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
