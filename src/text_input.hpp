// The standard input as a text-mode stream delivers it: carriage returns are
// dropped, so a CR LF line end arrives as one line feed, and a Ctrl-Z (code
// 26) ends the input: it and everything after it are never delivered. Typed
// at a terminal, a carriage return ends a line instead, as Enter does.
#pragma once

#include "byte_source.hpp"

#include <array>
#include <cstddef>
#include <span>

namespace timbang {

// What a carriage return is in the input.
enum class carriage_return {
    dropped,    // from a file or a pipe, as text mode drops it
    ends_line,  // at a terminal, where Enter sends one once the terminal no longer
                // translates it (raw, or -icrnl): it ends the line as a line feed does
};

class text_input final : public byte_source {
public:
    // Bytes are taken from the system in blocks of at most this many.
    static constexpr std::size_t block_size = 512;

    explicit text_input(raw_input& from, carriage_return cr = carriage_return::dropped) noexcept
        : from_(from), cr_(cr) {}

    std::span<const char> next_block() noexcept override;
    int read_error() const noexcept override { return error_; }

private:
    raw_input& from_;
    carriage_return cr_;
    bool ended_ = false;
    bool after_cr_ = false;  // the last block ended with a carriage return
    int error_ = 0;
    std::array<char, block_size> buffer_{};
};

// Rewrites raw bytes in place as text: drops the carriage returns and cuts at
// the first Ctrl-Z. Returns the length of the text and whether a Ctrl-Z was met.
struct text_block {
    std::size_t size;
    bool ctrl_z;
};
text_block to_text(std::span<char> raw) noexcept;

// The same for a terminal's bytes: each carriage return becomes a line feed,
// and a line feed right after one is dropped, so that CR LF stays one line
// end. `after_cr` says whether the block before ended with a carriage
// return, and is set for the next.
text_block terminal_to_text(std::span<char> raw, bool& after_cr) noexcept;

}  // namespace timbang
