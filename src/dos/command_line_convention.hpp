// DOS programs answer /? with their help and take options in any case, as
// DOS users type them in capitals; the user's guide is the README.TXT
// beside TIMBANG.COM, for DOS has no manual pages.
#pragma once

#include "command_line.hpp"

namespace timbang {

inline constexpr command_line_convention platform_command_line = command_line_convention::dos;

}  // namespace timbang
