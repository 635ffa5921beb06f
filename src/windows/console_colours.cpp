#include "console_colours.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace timbang {

namespace {
constexpr std::uint16_t foreground = FOREGROUND_BLUE | FOREGROUND_GREEN | FOREGROUND_RED | FOREGROUND_INTENSITY;
constexpr std::uint16_t background = BACKGROUND_BLUE | BACKGROUND_GREEN | BACKGROUND_RED | BACKGROUND_INTENSITY;
constexpr int background_shift = 4;
}  // namespace

std::uint16_t blank_attribute(std::uint16_t cell) noexcept {
    // BACKGROUND_INTENSITY is the bit that blinks on a PC text screen. The
    // Windows console never blinks: the bit only brightens the background,
    // so it is a colour of the cell and is kept, and blinking is off anyway.
    // Clearing it would turn a bright white screen (colour F0) grey.
    auto colours = static_cast<std::uint16_t>(cell & (foreground | background));
    if ((cell & COMMON_LVB_REVERSE_VIDEO) != 0) {
        colours = static_cast<std::uint16_t>(((colours & foreground) << background_shift) |
                                             ((colours & background) >> background_shift));
    }
    return colours;
}

}  // namespace timbang
