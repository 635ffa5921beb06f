#include "text_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace timbang {
namespace {

// The raw reads a fake system hands over, one per call, then the end. Kept
// in a plain global because the program's raw reader is a plain function.
std::vector<std::string> raw_blocks;
std::size_t raw_next = 0;
std::size_t largest_request = 0;

std::size_t fake_read(std::span<char> into) {
    largest_request = std::max(largest_request, into.size());
    if (raw_next == raw_blocks.size()) {
        return 0;
    }
    const std::string& block = raw_blocks[raw_next++];
    EXPECT_LE(block.size(), into.size());
    std::memcpy(into.data(), block.data(), block.size());
    return block.size();
}

struct delivered {
    std::string text;
    std::size_t raw_reads;
};

delivered deliver(std::vector<std::string> blocks) {
    raw_blocks = std::move(blocks);
    raw_next = 0;
    largest_request = 0;
    text_input input(fake_read);
    delivered out{{}, 0};
    for (auto block = input.next_block(); !block.empty(); block = input.next_block()) {
        out.text.append(block.begin(), block.end());
    }
    // Once ended, it stays ended without asking the system again.
    const std::size_t reads = raw_next;
    EXPECT_TRUE(input.next_block().empty());
    EXPECT_EQ(raw_next, reads);
    out.raw_reads = reads;
    return out;
}

TEST(TextInput, DropsCarriageReturnsAndEndsAtCtrlZ) {
    const struct {
        const char* what;
        std::vector<std::string> raw;
        std::string text;
        std::size_t raw_reads;  // how many blocks were taken from the system
    } cases[] = {
        {"plain lines pass as they are", {"65\n", "abc\n"}, "65\nabc\n", 2},
        {"a CR LF line end becomes a line feed", {"65\r\n"}, "65\n", 1},
        {"every carriage return goes, lone ones too", {"6\r5\r", "\r\r\n"}, "65\n", 2},
        {"a block of only carriage returns is no end", {"\r\r", "\r", "42"}, "42", 3},
        {"Ctrl-Z ends the input", {"12\x1a" "34\n", "56\n"}, "12", 1},
        {"Ctrl-Z first: nothing at all", {"\x1a" "65\n"}, "", 1},
        {"Ctrl-Z in a later block", {"1", "2\x1a", "3"}, "12", 2},
        {"nothing to read", {}, "", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const delivered got = deliver(row.raw);
        EXPECT_EQ(got.text, row.text);
        EXPECT_EQ(got.raw_reads, row.raw_reads);
    }
}

TEST(TextInput, AsksTheSystemForAtMost512Bytes) {
    deliver({std::string(512, '7')});
    EXPECT_EQ(largest_request, 512U);
}

}  // namespace
}  // namespace timbang
