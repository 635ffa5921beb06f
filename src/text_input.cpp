#include "text_input.hpp"

namespace timbang {

namespace {
constexpr char carriage_return = '\r';
constexpr char ctrl_z = '\x1a';
}  // namespace

text_block to_text(std::span<char> raw) noexcept {
    std::size_t kept = 0;
    for (const char c : raw) {
        if (c == ctrl_z) {
            return {kept, true};
        }
        if (c != carriage_return) {
            raw[kept++] = c;
        }
    }
    return {kept, false};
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
