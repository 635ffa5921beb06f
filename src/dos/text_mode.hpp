// DOS's text line end. DOS writes a handle's bytes as they are, to a file
// and to the console alike: a program in text mode turns each "\n" into
// CR LF itself.
#pragma once

#include <cstddef>
#include <span>

namespace timbang::dos {

// Copies from the front of `text` into `into`, each "\n" as CR LF, as much as
// fits, a line end always whole; `text` keeps what did not fit. Returns the
// number of bytes put into `into`, which holds at least two.
std::size_t to_dos_line_ends(std::span<const char>& text, std::span<char> into) noexcept;

}  // namespace timbang::dos
