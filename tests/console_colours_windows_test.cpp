#include "windows/console_colours.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace timbang {
namespace {

TEST(ConsoleColours, BlankCellsKeepTheColoursAndNothingElse) {
    const struct {
        const char* what;
        std::uint16_t cell;
        std::uint16_t blank;
    } cases[] = {
        // Colours pass as they are.
        {"light grey on black", 0x0007, 0x0007},
        {"bright white on blue", 0x001F, 0x001F},
        {"every colour bit", 0x00FF, 0x00FF},
        // The bit that blinks on a PC screen brightens the background here.
        {"black on bright white", 0x00F0, 0x00F0},
        {"bright background alone", 0x0080, 0x0080},
        // Reverse video shows the two colours swapped: the blank shows them so.
        {"reverse video", 0x4000 | 0x0017, 0x0071},
        {"reverse video with both intensities", 0x4000 | 0x008E, 0x00E8},
        // What belongs to a character or its outline, not to its colours.
        {"leading half of a wide character", 0x0100 | 0x001E, 0x001E},
        {"trailing half of a wide character", 0x0200 | 0x001E, 0x001E},
        {"grid lines", 0x0400 | 0x0800 | 0x1000 | 0x0007, 0x0007},
        {"underscore", 0x8000 | 0x0007, 0x0007},
        {"every other bit", 0xFF00, 0x0000},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(blank_attribute(row.cell), row.blank);
    }
}

}  // namespace
}  // namespace timbang
