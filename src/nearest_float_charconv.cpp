#include "nearest_float.hpp"

#include <charconv>
#include <limits>
#include <system_error>

namespace timbang {

float nearest_float(std::string_view text) noexcept {
    float value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone then: the side is told by the exponent.
        const bool above = text.find("e-") == std::string_view::npos;
        value = above ? std::numeric_limits<float>::infinity() : 0.0F;
    }
    return value;
}

}  // namespace timbang
