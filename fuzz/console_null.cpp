// A console with no terminal behind it, so that the dialogue runs inside the
// fuzzer: there is no key to wait for and no screen to clear.
#include "console.hpp"

#include <cerrno>
#include <cstdio>

namespace timbang {

bool is_terminal(std::FILE*) noexcept { return false; }

int write_all(std::FILE* stream, std::span<const char> bytes) noexcept {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() ? 0 : EIO;
}

raw_block read_standard_input(std::span<char>) noexcept { return {}; }

// Memory streams have no file behind them; only a stream is one with itself.
bool same_file(std::FILE* a, std::FILE* b) noexcept { return a == b; }

struct console::state {};

console::console() noexcept = default;
console::~console() = default;

bool console::entry_is_typed() const noexcept { return false; }
bool console::has_terminal() const noexcept { return false; }

void console::wait_for_key() noexcept {}
void console::clear_screen() noexcept {}

}  // namespace timbang
