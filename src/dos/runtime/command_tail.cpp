#include "command_tail.hpp"

#include <algorithm>
#include <cstddef>

namespace timbang::dos {

namespace {
// DOS gives the program's path only in later versions, and after its
// environment; the name is all the program uses argv[0] for.
char program_name[] = "TIMBANG";

bool is_blank(char byte) noexcept { return byte == ' ' || byte == '\t'; }
}  // namespace

void split_command_tail(std::span<const char> tail, arguments& into) noexcept {
    tail = tail.first(std::min(tail.size(), into.text.size() - 1));
    if (const auto end = std::find(tail.begin(), tail.end(), '\r'); end != tail.end()) {
        tail = tail.first(static_cast<std::size_t>(end - tail.begin()));
    }
    std::size_t count = 0;
    into.values[count++] = program_name;
    std::size_t out = 0;
    bool in_word = false;
    for (const char byte : tail) {
        if (is_blank(byte)) {
            if (in_word) {
                into.text[out++] = '\0';
                in_word = false;
            }
            continue;
        }
        if (!in_word) {
            into.values[count++] = &into.text[out];
            in_word = true;
        }
        into.text[out++] = byte;
    }
    into.text[out] = '\0';
    into.values[count] = nullptr;
    into.count = static_cast<int>(count);
}

}  // namespace timbang::dos
