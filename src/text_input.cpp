#include "text_input.hpp"

#include <algorithm>
#include <cstring>

namespace timbang {

namespace {
constexpr char carriage_return = '\r';
constexpr char ctrl_z = '\x1a';
}  // namespace

text_block to_text(std::span<char> raw) noexcept {
    // Most blocks hold neither byte: memchr, which looks at many bytes at a
    // time, tells so without touching them one by one.
    const void* end = std::memchr(raw.data(), ctrl_z, raw.size());
    const bool ctrl_z_met = end != nullptr;
    if (ctrl_z_met) {
        raw = raw.first(static_cast<std::size_t>(static_cast<const char*>(end) - raw.data()));
    }
    if (std::memchr(raw.data(), carriage_return, raw.size()) == nullptr) {
        return {raw.size(), ctrl_z_met};
    }
    const auto kept = std::remove(raw.begin(), raw.end(), carriage_return);
    return {static_cast<std::size_t>(kept - raw.begin()), ctrl_z_met};
}

std::span<const char> text_input::next_block() {
    // A block of nothing but carriage returns is no end: read on.
    while (!ended_) {
        const std::size_t got = read_(buffer_);
        if (got == 0) {
            ended_ = true;
            break;
        }
        const text_block text = to_text(std::span(buffer_).first(got));
        ended_ = text.ctrl_z;
        if (text.size > 0) {
            return std::span(buffer_).first(text.size);
        }
    }
    return {};
}

}  // namespace timbang
