// The dialogue of one run, from the title to the clear, over the console and
// entry it is handed: main hands it the real ones.
#pragma once

#include "byte_source.hpp"
#include "console.hpp"
#include "exit_status.hpp"

namespace timbang {

// Weighs once. Returns how the run went: a verdict, no weight, a standard
// input that could not be read, or a standard output that could not be
// written.
exit_status run_dialogue(console& console, byte_source& input);

}  // namespace timbang
