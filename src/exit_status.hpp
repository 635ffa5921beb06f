// The exit statuses of a run, for every caller that ends one: the dialogue,
// the command line and main. A run ended by a signal has none of its own;
// the shell reports 128 plus the signal's number.
#pragma once

namespace timbang {

enum class exit_status : int {
    success = 0,        // a verdict was printed (or --version, --help answered) and all output written
    no_weight = 1,      // no number, a NaN, or no entry before the input ended
    output_failed = 2,  // the standard output could not be written; wins over every other
    input_failed = 3,   // the standard input could not be read, so the entry was not judged
};

// The number the process ends with.
constexpr int code(exit_status status) noexcept { return static_cast<int>(status); }

}  // namespace timbang
