#include "verdict.hpp"

#include <cstdint>
#include <cstring>

namespace timbang {

namespace {
constexpr float lower = 40.0F;
constexpr float middle = 70.0F;
constexpr float upper = 100.0F;
}  // namespace

std::optional<verdict> judge_weight(float berat) noexcept {
    // Tested first so that no comparison ever sees a NaN (and raises the
    // invalid-operation flag). By its bits, all ones in the exponent and a
    // fraction that is not zero, rather than by comparing it with itself:
    // an emulated coprocessor (DOSBox's) compares a NaN as a number.
    constexpr std::uint32_t magnitude_bits = 0x7fff'ffff;
    constexpr std::uint32_t infinity_bits = 0x7f80'0000;
    // Copied, not std::bit_cast: the web build's C++ library has none.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &berat, sizeof bits);
    if ((bits & magnitude_bits) > infinity_bits) {
        return std::nullopt;
    }
    // Each range is closed at its lower end, so that 40, 70 and 100 (and
    // every entry that rounds to them) get an answer too.
    if (berat < lower) {
        return verdict::light;
    }
    if (berat < middle) {
        return verdict::passable;
    }
    if (berat < upper) {
        return verdict::great;
    }
    return verdict::heavy;
}

std::string_view verdict_text(verdict v) noexcept {
    switch (v) {
    case verdict::light:
        return "\n!!Keputusanya  Mak oi.. ringannye!!\n";
    case verdict::passable:
        return "\n!! Keputusanya  Boleh tahan aa\n";
    case verdict::great:
        return "\n!! Keputusanya  pergh.. caya lah\n";
    case verdict::heavy:
        return "\n!! Keputusanya  Berat nie woii\n";
    }
    return {};  // unreachable for a valid enumerator
}

}  // namespace timbang
