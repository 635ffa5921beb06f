// The paste markers a terminal sends in bracketed-paste mode, dropped from
// what is typed; the start of one at the end of a read, held for the next.
#include "paste_markers.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace timbang::posix {
namespace {

// Each read through the filter, the held bytes put in front of the next, as
// the standard input's reads do; what is held at the end is given as text.
std::string filtered(std::initializer_list<std::string> reads) {
    std::string out;
    std::string held;
    for (const std::string& read : reads) {
        std::string block = held + read;
        const paste_text text = drop_paste_markers(block);
        out += block.substr(0, text.size);
        held = block.substr(text.size, text.held);
    }
    return out + held;
}

TEST(PasteMarkers, DropsTheMarkersAndNothingElse) {
    const struct {
        const char* what;
        std::initializer_list<std::string> reads;
        std::string text;
    } rows[] = {
        {"a pasted weight", {"\x1b[200~65\x1b[201~\n"}, "65\n"},
        {"a paste among typed keys", {"7\x1b[200~2.5\x1b[201~ kg\n"}, "72.5 kg\n"},
        {"no markers", {"65\n"}, "65\n"},
        {"two pastes", {"\x1b[200~6\x1b[201~\x1b[200~5\x1b[201~\n"}, "65\n"},
        // Near misses stay as they are.
        {"another sequence", {"\x1b[202~65\n"}, "\x1b[202~65\n"},
        {"a marker without its tilde", {"\x1b[20065\n"}, "\x1b[20065\n"},
        {"an escape alone",
         {"\x1b"
          "65\n"},
         "\x1b"
         "65\n"},
        {"an arrow key", {"\x1b[A65\n"}, "\x1b[A65\n"},
        {"an escape before a marker",
         {"\x1b\x1b[200~65\n"},
         "\x1b"
         "65\n"},
        // Split between reads, at every place.
        {"split after the escape", {"\x1b", "[200~65\n"}, "65\n"},
        {"split before the tilde", {"6\x1b[201", "~5\n"}, "65\n"},
        {"split in three", {"\x1b[", "20", "0~65\n"}, "65\n"},
        {"the start of a marker, then no marker", {"65\x1b[2", "x\n"}, "65\x1b[2x\n"},
        {"the start of a marker at the very end", {"65\x1b[20"}, "65\x1b[20"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(filtered(row.reads), row.text);
    }
}

}  // namespace
}  // namespace timbang::posix
