// The dialogue of one run, from the title to the clear, over the console,
// entry and streams it is handed: main hands it the real ones.
#pragma once

#include "byte_source.hpp"
#include "console.hpp"

#include <cstdio>

namespace timbang {

// Weighs once. Returns the exit status: 0 when a verdict was printed and all
// output written, 1 when there was no weight, 2 when writing `stream` failed.
int run_dialogue(console& console, byte_source& input, std::FILE* stream, std::FILE* err);

}  // namespace timbang
