// The standard input as a text-mode stream delivers it: carriage returns are
// dropped, so a CR LF line end arrives as one line feed, and a Ctrl-Z (code
// 26) ends the input: it and everything after it are never delivered.
#pragma once

#include "byte_source.hpp"

#include <array>
#include <cstddef>
#include <span>

namespace timbang {

// Reads the next raw bytes, as many as the system hands over at once (from a
// terminal, one line), at most into.size(). Returns 0 once the input has ended.
using raw_read = std::size_t (*)(std::span<char> into);

class text_input final : public byte_source {
public:
    // Bytes are taken from the system in blocks of at most this many.
    static constexpr std::size_t block_size = 512;

    explicit text_input(raw_read read) noexcept : read_(read) {}

    std::span<const char> next_block() override;

private:
    raw_read read_;
    bool ended_ = false;
    std::array<char, block_size> buffer_{};
};

// Rewrites raw bytes in place as text: drops the carriage returns and cuts at
// the first Ctrl-Z. Returns the length of the text and whether a Ctrl-Z was met.
struct text_block {
    std::size_t size;
    bool ctrl_z;
};
text_block to_text(std::span<char> raw) noexcept;

}  // namespace timbang
