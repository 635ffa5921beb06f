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

// The raw reads are a plain function, so what they hand over is global.
struct raw_feed {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    std::uint32_t size_state = 0;  // picks the size of each read
    int end_answers = 0;           // reads that found the input ended
};
inline raw_feed feed;

inline void start_feed(const std::uint8_t* data, std::size_t size) {
    feed = raw_feed{{data, size}, 0, static_cast<std::uint32_t>(size), 0};
}

inline raw_block feed_read(std::span<char> into) {
    if (feed.pos == feed.bytes.size()) {
        ++feed.end_answers;
        return {};
    }
    feed.size_state = feed.size_state * 1103515245U + 12345U;
    const std::size_t wanted = 1 + (feed.size_state >> 16) % into.size();
    const std::size_t n = std::min(wanted, feed.bytes.size() - feed.pos);
    std::memcpy(into.data(), feed.bytes.data() + feed.pos, n);
    feed.pos += n;
    return {n, 0};
}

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
