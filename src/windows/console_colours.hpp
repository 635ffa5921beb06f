// The colours the Windows console clear fills the screen with, taken from the
// attributes of one console cell. Apart from the console layer so that the
// mapping can be tried without a console: wine's reports every cell as 0x07.
#pragma once

#include <cstdint>

namespace timbang {

// The attributes for a blank cell shown in the colours of `cell`: its
// foreground and background colours, each with its intensity bit; reverse
// video folded into them by swapping the two; the rest (the halves of a
// double-width character, grid lines, underscore) dropped.
std::uint16_t blank_attribute(std::uint16_t cell) noexcept;

}  // namespace timbang
