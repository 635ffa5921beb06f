// POSIX programs take their options exactly as spelt, and keep their guide
// in the manual: timbang --help, man timbang.
#pragma once

#include "command_line.hpp"

namespace timbang {

inline constexpr command_line_convention platform_command_line = command_line_convention::posix;

}  // namespace timbang
