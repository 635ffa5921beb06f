// The pure parts of the DOS build's console and start-up: the text line end,
// the extended keys in a console line, the command tail's words, and what
// the start-up decides from its probe of the machine.
#include "command_tail.hpp"
#include "dos/text_mode.hpp"
#include "start_check.hpp"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace timbang::dos {
namespace {

// All of `text`, through a chunk of `room` bytes at a time, as the console
// writes it.
std::vector<std::string> in_chunks(std::string_view text, std::size_t room) {
    std::span<const char> rest(text.data(), text.size());
    std::vector<std::string> chunks;
    std::array<char, 16> chunk{};
    while (!rest.empty()) {
        const std::size_t size = to_dos_line_ends(rest, std::span(chunk).first(room));
        if (size == 0) {
            ADD_FAILURE() << "no progress with " << rest.size() << " bytes left";
            break;
        }
        chunks.emplace_back(chunk.data(), size);
    }
    return chunks;
}

TEST(DosTextMode, EachLineFeedBecomesCrLfAndStaysWhole) {
    const struct {
        std::string_view text;
        std::size_t room;
        std::vector<std::string> chunks;
    } rows[] = {
        {"abc", 16, {"abc"}},
        {"\n", 16, {"\r\n"}},
        {"a\n\nb\n", 16, {"a\r\n\r\nb\r\n"}},
        {"\r\n", 16, {"\r\r\n"}},  // a carriage return is data like any other byte
        // A line end that does not fit waits for the next chunk, whole.
        {"ab\n", 3, {"ab", "\r\n"}},
        {"\n\n\n", 3, {"\r\n", "\r\n", "\r\n"}},
        {"abcd", 2, {"ab", "cd"}},
        {"", 16, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " in " + std::to_string(row.room));
        EXPECT_EQ(in_chunks(row.text, row.room), row.chunks);
    }
}

// Each block of `blocks` through drop_extended_keys in turn, as the
// console's reads hand them over, joined.
std::string without_extended_keys(const std::vector<std::string>& blocks) {
    bool after_nul = false;
    std::string kept;
    for (std::string block : blocks) {
        const std::size_t size = drop_extended_keys(std::span(block.data(), block.size()), after_nul);
        EXPECT_LE(size, block.size());
        kept.append(block.data(), size);
    }
    return kept;
}

TEST(DosConsoleLine, AnExtendedKeysNulAndCodeAreNoPartOfTheLine) {
    using namespace std::string_literals;
    const struct {
        std::vector<std::string> blocks;
        std::string kept;
    } rows[] = {
        {{"65\r\n"}, "65\r\n"},
        {{"\0=65\r\n"s}, "65\r\n"},  // F3 (3Dh), then 65
        {{"6\0K5\r\n"s}, "65\r\n"},  // the left arrow inside the line
        {{"\0\0"
          "65\r\n"s},
         "65\r\n"},                      // a code that is itself 0 (Ctrl-2)
        {{"\0;\0<\0=7\r\n"s}, "7\r\n"},  // several in a row
        // A key's two bytes across two reads.
        {{"65\0"s, "H\r\n"}, "65\r\n"},
        {{"\0"s, "\0"s, "1\r\n"}, "1\r\n"},
        // Bytes other than NUL are the line's, Esc and Ctrl-C as DOSBox
        // hands them over included: they are no number, not keys.
        {{"99\x1b"
          "72\r\n"},
         "99\x1b"
         "72\r\n"},
        {{"\x03\r\n"}, "\x03\r\n"},
        {{""}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.blocks));
        EXPECT_EQ(without_extended_keys(row.blocks), row.kept);
    }
}

std::vector<std::string> words_of(std::string_view tail) {
    arguments split;
    split_command_tail(std::span(tail.data(), tail.size()), split);
    std::vector<std::string> words;
    for (int i = 0; i < split.count; ++i) {
        words.emplace_back(split.values[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(split.values[static_cast<std::size_t>(split.count)], nullptr);
    return words;
}

TEST(DosCommandTail, WordsBetweenBlanksUpToTheCarriageReturn) {
    const struct {
        std::string_view tail;
        std::vector<std::string> words;
    } rows[] = {
        {"", {"TIMBANG"}},
        {"\r", {"TIMBANG"}},
        {" --version\r", {"TIMBANG", "--version"}},
        {"  a \t b\t\r", {"TIMBANG", "a", "b"}},
        {" --help\rjunk after", {"TIMBANG", "--help"}},  // what lies past the CR is no tail
        {"x", {"TIMBANG", "x"}},                         // no CR at all
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tail);
        EXPECT_EQ(words_of(row.tail), row.words);
    }
}

TEST(DosCommandTail, TheLongestTailsFit) {
    // 64 one-letter words fill 127 bytes; a tail past 127 bytes is cut there.
    std::string many;
    for (int i = 0; i < 64; ++i) {
        many += i == 0 ? "a" : " a";
    }
    ASSERT_EQ(many.size(), 127u);
    EXPECT_EQ(words_of(many).size(), 65u);
    const std::string long_word(300, 'w');
    const std::vector<std::string> words = words_of(long_word);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], std::string(127, 'w'));
}

// What the probe of start.cpp's entry finds on each machine, and what the
// start-up then does: the bits in BL when it looks the decision up.
TEST(DosStartCheck, EachMachineRunsOrEndsWithWhatItLacks) {
    using namespace probe;
    constexpr std::uint8_t enough = memory_enough;
    const struct {
        const char* machine;
        std::uint8_t found;
        start_failure failure;
        int status;
    } rows[] = {
        // FLAGS bits 12 to 15 stay set on an 8086, 8088 and 80186, whatever
        // is written, so that they also read set when written set.
        {"8086", flags_stuck_set | flags_settable | enough, start_failure::processor, 5},
        {"8086 with an 8087", flags_stuck_set | flags_settable | enough | coprocessor_answered,
         start_failure::processor, 5},
        // A 286 in real mode keeps them clear.
        {"286", enough, start_failure::processor, 5},
        {"286 with a 287", enough | coprocessor_answered, start_failure::processor, 5},
        {"386SX without a 387", flags_settable | enough, start_failure::coprocessor, 6},
        {"386 with a 387", flags_settable | enough | coprocessor_answered, start_failure::none, 0},
        {"486DX in too small a block", flags_settable | coprocessor_answered, start_failure::memory, 4},
        {"486SX in too small a block", flags_settable, start_failure::memory, 4},
        {"8086 in too small a block", flags_stuck_set | flags_settable, start_failure::processor, 5},
    };
    constexpr auto table = start_failure_table();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.machine);
        EXPECT_EQ(start_failure_of(row.found), row.failure);
        // The entry looks the decision up in the table, by the same bits.
        EXPECT_EQ(table[row.found], static_cast<std::uint8_t>(row.failure));
        const auto failure = static_cast<std::size_t>(row.failure);
        EXPECT_EQ(start_failure_status[failure], row.status);
        const std::string_view text = start_failure_text[failure];
        if (row.failure == start_failure::none) {
            EXPECT_TRUE(text.empty());
        } else {
            EXPECT_TRUE(text.starts_with("timbang: ") && text.ends_with("\r\n")) << text;
        }
    }
}

}  // namespace
}  // namespace timbang::dos
