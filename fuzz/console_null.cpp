// A console with no terminal behind it, so that the dialogue runs inside the
// fuzzer: there is no key to wait for and no screen to clear.
#include "console.hpp"

namespace timbang {

void prepare_standard_output() noexcept {}

std::size_t read_standard_input(std::span<char>) noexcept { return 0; }

// Memory streams have no file behind them; only a stream is one with itself.
bool same_file(std::FILE* a, std::FILE* b) noexcept { return a == b; }

struct console::state {};

console::console() noexcept = default;
console::~console() = default;

void console::wait_for_key() noexcept {}
void console::clear_screen() noexcept {}

}  // namespace timbang
