// The markers that a terminal in bracketed-paste mode sends around a paste,
// ESC [ 2 0 0 ~ before it and ESC [ 2 0 1 ~ after it. A program that turned
// the mode on (ESC [ ? 2004 h) and died leaves it on for whatever runs next;
// in a line typed at the terminal the markers are no part of what was typed.
#pragma once

#include <cstddef>
#include <span>

namespace timbang::posix {

// The length of a marker.
inline constexpr std::size_t paste_marker_size = 6;

struct paste_text {
    std::size_t size;  // the text, at the front
    std::size_t held;  // the bytes right after it that may begin a marker
};

// Drops every whole marker from `bytes`, in place. A marker may be split
// between two reads: the bytes at the end that begin one are held, moved to
// right after the text, for the caller to put in front of the next read's.
paste_text drop_paste_markers(std::span<char> bytes) noexcept;

}  // namespace timbang::posix
