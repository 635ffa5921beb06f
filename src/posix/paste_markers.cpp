#include "paste_markers.hpp"

#include <algorithm>
#include <string_view>

namespace timbang::posix {

namespace {

// How many bytes at the front of `rest` match a marker: paste_marker_size
// for a whole one, fewer for the start of one that `rest` ends within, or 0.
std::size_t marker_match(std::span<const char> rest) noexcept {
    constexpr std::string_view start = "\x1b[20";
    std::size_t n = 0;
    for (; n < rest.size() && n < paste_marker_size; ++n) {
        const char c = rest[n];
        const bool fits = n < start.size() ? c == start[n] : n == start.size() ? c == '0' || c == '1' : c == '~';
        if (!fits) {
            return 0;
        }
    }
    return n;  // whole, or cut short by the end of `rest`
}

}  // namespace

paste_text drop_paste_markers(std::span<char> bytes) noexcept {
    std::size_t kept = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t match = bytes[at] == '\x1b' ? marker_match(bytes.subspan(at)) : 0;
        if (match == paste_marker_size) {
            at += match;
        } else if (match > 0) {
            // The start of a marker, at the very end: held for the next read.
            std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(kept));
            return {kept, match};
        } else {
            bytes[kept++] = bytes[at++];
        }
    }
    return {kept, 0};
}

}  // namespace timbang::posix
