// A byte source over a string, handed out in blocks of a chosen size, so that
// every boundary between blocks can be tried.
#pragma once

#include "byte_source.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace timbang::testing {

class string_source final : public byte_source {
public:
    explicit string_source(std::string_view text, std::size_t block = 512) : text_(text), block_(block) {}

    std::span<const char> next_block() noexcept override {
        const std::size_t n = std::min(block_, text_.size() - pos_);
        if (n == 0) {
            ++empty_answers_;
            return {};
        }
        const std::span<const char> out(text_.data() + pos_, n);
        pos_ += n;
        return out;
    }

    // What the source still holds, not yet handed out.
    std::string rest() const { return text_.substr(pos_); }
    // How often the source answered that the input had ended. More than once
    // means it was asked again, which on a terminal waits for more typing.
    int end_answers() const { return empty_answers_; }

private:
    std::string text_;
    std::size_t block_;
    std::size_t pos_ = 0;
    int empty_answers_ = 0;
};

}  // namespace timbang::testing
