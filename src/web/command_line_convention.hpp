// The page starts its program with no argument but its name, so that no
// option is ever asked for there; the spelling is the POSIX one.
#pragma once

#include "command_line.hpp"

namespace timbang {

inline constexpr command_line_convention platform_command_line = command_line_convention::posix;

}  // namespace timbang
