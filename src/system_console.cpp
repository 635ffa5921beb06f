// The streams' side of the program's console: the process's standard output
// and error, through the platform's operations on a stream.
#include "system_console.hpp"

#include <cstdio>

namespace timbang {

bool system_console::output_is_terminal() const noexcept { return is_terminal(stdout); }

bool system_console::output_and_error_are_one_file() const noexcept { return same_file(stdout, stderr); }

int system_console::write_output(std::span<const char> bytes) noexcept { return write_all(stdout, bytes); }

int system_console::write_error(std::span<const char> bytes) noexcept { return write_all(stderr, bytes); }

}  // namespace timbang
