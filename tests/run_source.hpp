// A byte source of a prefix, one byte repeated many times and a suffix, made
// up as it is read: entries of hundreds of MiB without holding them in memory.
#pragma once

#include "byte_source.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace timbang::testing {

class run_source final : public byte_source {
public:
    run_source(std::string_view prefix, char repeated, std::size_t count, std::string_view suffix)
        : prefix_(prefix), suffix_(suffix), count_(count) {
        run_.fill(repeated);
    }

    std::span<const char> next_block() noexcept override {
        if (prefix_pos_ < prefix_.size()) {
            return take(prefix_, prefix_pos_);
        }
        if (done_ < count_) {
            const std::size_t n = std::min(run_.size(), count_ - done_);
            done_ += n;
            return {run_.data(), n};
        }
        return take(suffix_, suffix_pos_);
    }

private:
    // Blocks of at most 512 bytes, as the system hands them over.
    static std::span<const char> take(const std::string& text, std::size_t& pos) {
        const std::size_t n = std::min<std::size_t>(512, text.size() - pos);
        const std::span<const char> out(text.data() + pos, n);
        pos += n;
        return out;
    }

    std::string prefix_;
    std::string suffix_;
    std::size_t count_;
    std::size_t prefix_pos_ = 0;
    std::size_t done_ = 0;
    std::size_t suffix_pos_ = 0;
    std::array<char, 512> run_{};
};

}  // namespace timbang::testing
