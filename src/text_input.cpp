#include "text_input.hpp"

#include <algorithm>
#include <cstring>

namespace timbang {

namespace {
constexpr char carriage_return_byte = '\r';
constexpr char line_feed = '\n';
constexpr char ctrl_z = '\x1a';

// Cuts the block at its first Ctrl-Z. Most blocks hold none: memchr, which
// looks at many bytes at a time, tells so without touching them one by one.
bool cut_at_ctrl_z(std::span<char>& raw) noexcept {
    const void* end = std::memchr(raw.data(), ctrl_z, raw.size());
    if (end == nullptr) {
        return false;
    }
    raw = raw.first(static_cast<std::size_t>(static_cast<const char*>(end) - raw.data()));
    return true;
}
}  // namespace

text_block to_text(std::span<char> raw) noexcept {
    const bool ctrl_z_met = cut_at_ctrl_z(raw);
    if (std::memchr(raw.data(), carriage_return_byte, raw.size()) == nullptr) {
        return {raw.size(), ctrl_z_met};
    }
    const auto kept = std::remove(raw.begin(), raw.end(), carriage_return_byte);
    return {static_cast<std::size_t>(kept - raw.begin()), ctrl_z_met};
}

text_block terminal_to_text(std::span<char> raw, bool& after_cr) noexcept {
    const bool ctrl_z_met = cut_at_ctrl_z(raw);
    if (!after_cr && std::memchr(raw.data(), carriage_return_byte, raw.size()) == nullptr) {
        return {raw.size(), ctrl_z_met};  // a line as a terminal that translates Enter sends it
    }
    std::size_t kept = 0;
    for (const char byte : raw) {
        const bool drop = byte == line_feed && after_cr;
        after_cr = byte == carriage_return_byte;
        if (!drop) {
            raw[kept++] = after_cr ? line_feed : byte;
        }
    }
    return {kept, ctrl_z_met};
}

std::span<const char> text_input::next_block() noexcept {
    // A block of nothing but carriage returns is no end: read on.
    while (!ended_) {
        const raw_block got = from_.read_input(buffer_);
        if (got.size == 0) {
            ended_ = true;
            error_ = got.error;
            break;
        }
        const std::span<char> raw = std::span(buffer_).first(got.size);
        const text_block text = cr_ == carriage_return::ends_line ? terminal_to_text(raw, after_cr_) : to_text(raw);
        ended_ = text.ctrl_z;
        if (text.size > 0) {
            return std::span(buffer_).first(text.size);
        }
    }
    return {};
}

}  // namespace timbang
