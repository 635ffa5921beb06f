// The arguments a packaged command-line tool is expected to answer: its
// version and its help, spelt as the programs of its system spell them. Any
// other argument is ignored, as it always was: the program weighs.
#pragma once

#include "console.hpp"
#include "exit_status.hpp"

#include <optional>

namespace timbang {

// How the programs of a system take their options, and where their user's
// guide is. Each platform names its own (command_line_convention.hpp in its
// folder of src/).
enum class command_line_convention {
    // --version and --help, exactly so; the guide is the manual page.
    posix,
    // --version and --help in any case, and /? for the help, as Windows and
    // DOS programs answer it; the guide is the README beside the program,
    // README.txt in the Windows zip and README.TXT in the DOS one.
    windows,
    dos,
};

// When the first of the arguments that is an option asks for an answer,
// writes it to the console's standard output and returns the exit status:
// success (0), or output_failed when the writing failed (with a line on the
// standard error that says why). Returns nothing when the program is to weigh.
std::optional<exit_status> answer_command_line(int argc, const char* const* argv, command_line_convention convention,
                                               console& console);

}  // namespace timbang
