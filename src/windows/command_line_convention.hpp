// Windows programs answer /? with their help and take options in any case;
// the user's guide is the README.txt beside timbang.exe in the zip.
#pragma once

#include "command_line.hpp"

namespace timbang {

inline constexpr command_line_convention platform_command_line = command_line_convention::windows;

}  // namespace timbang
