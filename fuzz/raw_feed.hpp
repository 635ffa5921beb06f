// The fuzzer's bytes as the system would hand them to the text input: raw
// reads of varying sizes, so that every boundary between blocks is met
// somewhere in the corpus.
#pragma once

#include "text_input.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace timbang::fuzzing {

class raw_feed final : public raw_input {
public:
    raw_feed(const std::uint8_t* data, std::size_t size) noexcept
        : bytes_(data, size), size_state_(static_cast<std::uint32_t>(size)) {}

    raw_block read_input(std::span<char> into) noexcept override {
        if (pos_ == bytes_.size()) {
            ++end_answers;
            return {};
        }
        size_state_ = size_state_ * 1103515245U + 12345U;
        const std::size_t wanted = 1 + (size_state_ >> 16) % into.size();
        const std::size_t n = std::min(wanted, bytes_.size() - pos_);
        std::memcpy(into.data(), bytes_.data() + pos_, n);
        pos_ += n;
        return {n, 0};
    }

    int end_answers = 0;  // reads that found the input ended

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::uint32_t size_state_;  // picks the size of each read
};

// What a text-mode stream makes of the bytes: no carriage returns, nothing
// from a Ctrl-Z on.
inline std::string as_text(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) {
        if (b == 26) {
            break;
        }
        if (b != '\r') {
            text += static_cast<char>(b);
        }
    }
    return text;
}

}  // namespace timbang::fuzzing
