/*
 * Expands line ends into a caller's buffer and advances the caller's text past what was consumed,
 * so that repeated calls work through it.
 */
#include "text_mode.hpp"

namespace timbang::dos {

std::size_t to_dos_line_ends(std::span<const char>& text, std::span<char> into) noexcept {
    std::size_t filled = 0;
    std::size_t taken = 0;
    for (; taken < text.size(); ++taken) {
        const char byte = text[taken];
        const std::size_t needed = byte == '\n' ? 2 : 1;
        // With one byte left, "\n" waits whole for the next call.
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

}  // namespace timbang::dos
