// The pure parts of the DOS build's console and start-up: the text line end
// and the command tail's words.
#include "command_tail.hpp"
#include "dos/text_mode.hpp"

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
        {"x", {"TIMBANG", "x"}},                          // no CR at all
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

}  // namespace
}  // namespace timbang::dos
