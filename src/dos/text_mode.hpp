// DOS's text: its line end, and the line its console hands over. DOS writes
// a handle's bytes as they are, to a file and to the console alike: a
// program in text mode turns each "\n" into CR LF itself.
#pragma once

#include <cstddef>
#include <span>

namespace timbang::dos {

// Copies from the front of `text` into `into`, each "\n" as CR LF, as much as
// fits, a line end always whole; `text` keeps what did not fit. Returns the
// number of bytes put into `into`, which holds at least two.
std::size_t to_dos_line_ends(std::span<const char>& text, std::span<char> into) noexcept;

// Drops from a line read from the console, in place, each extended key's
// two bytes: a NUL and the key's code after it, as DOSBox's console puts F3
// or an arrow into the line where DOS would edit it. `after_nul` says
// whether the block before ended with a NUL, and is set for the next.
// Returns the number of bytes kept at the front of `line`.
std::size_t drop_extended_keys(std::span<char> line, bool& after_nul) noexcept;

}  // namespace timbang::dos
