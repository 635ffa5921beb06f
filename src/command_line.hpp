// The two arguments a packaged command-line tool is expected to answer,
// --version and --help. Any other argument is ignored, as it always was:
// the program weighs.
#pragma once

#include "console.hpp"
#include "exit_status.hpp"

#include <optional>

namespace timbang {

// When the first of the arguments that is --version or --help asks for an
// answer, writes it to the console's standard output and returns the exit
// status: success (0), or output_failed when the writing failed (with a line
// on the standard error that says why). Returns nothing when the program is
// to weigh.
std::optional<exit_status> answer_command_line(int argc, const char* const* argv, console& console);

}  // namespace timbang
