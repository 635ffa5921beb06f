/*
 * Converts text between C++ and DOS conventions block by block, carrying progress between calls in
 * the caller's `text` and `after_nul`.
 */
#include "text_mode.hpp"

namespace timbang::dos {

std::size_t to_dos_line_ends(std::span<const char>& text, std::span<char> into) noexcept {
    std::size_t filled = 0;
    std::size_t taken = 0;
    for (; taken < text.size(); ++taken) {
        const char byte = text[taken];
        const std::size_t needed = byte == '\n' ? 2 : 1;
        // With room for two, "a\n" yields only 'a'; the line end waits for the next call.
        if (into.size() - filled < needed) {
            break;
        }
        if (byte == '\n') {
            into[filled++] = '\r';
        }
        into[filled++] = byte;
    }
    text = text.subspan(taken);
    return filled;
}

std::size_t drop_extended_keys(std::span<char> line, bool& after_nul) noexcept {
    std::size_t kept = 0;
    for (const char byte : line) {
        // Tested first, so a key code that is itself zero starts no new pair.
        if (after_nul) {
            after_nul = false;
        } else if (byte == '\0') {
            after_nul = true;
        } else {
            line[kept++] = byte;
        }
    }
    return kept;
}

}  // namespace timbang::dos
