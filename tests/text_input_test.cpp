/*
 * Runs text_input against a scripted raw_input and checks how raw blocks become text: what happens
 * to carriage returns, Ctrl-Z, the end of the input and a failed read. deliver() drains the input
 * block by block and gathers the text together with what was asked of the system. The tests then
 * compare that record with the expected one. Where a row splits its bytes into blocks is part of
 * the case, since state has to carry over from one raw read to the next.
 */
#include "text_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace timbang {
namespace {

// The raw reads a fake system hands over, one per call, then the end, or
// the failed read of `error`.
class fake_system final : public raw_input {
public:
    fake_system(std::vector<std::string> blocks, int error) : blocks_(std::move(blocks)), error_(error) {}

    // Hands over one block whole, so a scripted block must fit the span offered. After the last
    // block it answers zero bytes with error_, where 0 means a plain end. An empty string among
    // the blocks would look like that end too.
    raw_block read_input(std::span<char> into) noexcept override {
        largest_request = std::max(largest_request, into.size());
        if (next == blocks_.size()) {
            return {0, error_};
        }
        const std::string& block = blocks_[next++];
        EXPECT_LE(block.size(), into.size());
        std::memcpy(into.data(), block.data(), block.size());
        return {block.size(), 0};
    }

    std::size_t next = 0;  // the blocks handed over
    std::size_t largest_request = 0;

private:
    std::vector<std::string> blocks_;
    int error_;
};

struct delivered {
    std::string text;
    // Counts blocks handed over, not calls: the call that finds the end adds nothing, so an empty
    // script gives 0.
    std::size_t raw_reads;
    int error;
    std::size_t largest_request;  // the most bytes asked of the system at once
};

// Stops at the first empty block, so a raw block that is left with no text must not come out as an
// empty one, or the text after it would be missing here.
delivered deliver(std::vector<std::string> blocks, carriage_return cr = carriage_return::dropped,
                  int error_at_end = 0) {
    fake_system system(std::move(blocks), error_at_end);
    text_input input(system, cr);
    delivered out{{}, 0, 0, 0};
    for (auto block = input.next_block(); !block.empty(); block = input.next_block()) {
        out.text.append(block.begin(), block.end());
    }
    // Once ended, it stays ended without asking the system again.
    const std::size_t reads = system.next;
    EXPECT_TRUE(input.next_block().empty());
    EXPECT_EQ(system.next, reads);
    out.raw_reads = reads;
    out.error = input.read_error();
    out.largest_request = system.largest_request;
    return out;
}

TEST(TextInput, DropsCarriageReturnsAndEndsAtCtrlZ) {
    const struct {
        const char* what;
        // Literals are split after \x1a because a hex escape takes in every hex digit that
        // follows, and "34" would become part of it.
        std::vector<std::string> raw;
        std::string text;
        std::size_t raw_reads;  // how many blocks were taken from the system
    } cases[] = {
        {"plain lines pass as they are", {"65\n", "abc\n"}, "65\nabc\n", 2},
        {"a CR LF line end becomes a line feed", {"65\r\n"}, "65\n", 1},
        {"every carriage return goes, lone ones too", {"6\r5\r", "\r\r\n"}, "65\n", 2},
        {"a block of only carriage returns is no end", {"\r\r", "\r", "42"}, "42", 3},
        {"Ctrl-Z ends the input",
         {"12\x1a"
          "34\n",
          "56\n"},
         "12",
         1},
        {"Ctrl-Z first: nothing at all",
         {"\x1a"
          "65\n"},
         "",
         1},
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

// An LF right after a CR belongs to the same line end, even when it opens the next block: "6\r",
// "\n5\r", "\n" gives "6\n5\n", with both LFs swallowed.
TEST(TextInput, AtATerminalACarriageReturnEndsTheLine) {
    // Enter sends a lone CR on a terminal left raw or -icrnl.
    const struct {
        const char* what;
        std::vector<std::string> raw;
        std::string text;
    } cases[] = {
        {"a lone CR is a line end", {"65\r"}, "65\n"},
        {"CR LF is one line end", {"65\r\n", "\r\n"}, "65\n\n"},
        {"CR LF split between two reads is still one", {"6\r", "\n5\r", "\n"}, "6\n5\n"},
        {"byte by byte, as a raw terminal hands them over", {"6", "5", "\r", "\n", "x"}, "65\nx"},
        {"two CRs are two line ends", {"\r\r65"}, "\n\n65"},
        {"LF alone, as a terminal that translates Enter sends it", {"65\n"}, "65\n"},
        {"an LF after another byte is a line end of its own", {"\r", "x\n"}, "\nx\n"},
        {"Ctrl-Z still ends the input",
         {"6\r\x1a"
          "5\r"},
         "6\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(deliver(row.raw, carriage_return::ends_line).text, row.text);
    }
}

// The text read before the failure still comes out, and the error is asked for only after the
// empty block.
TEST(TextInput, AFailedReadEndsTheInputWithItsError) {
    const delivered failed = deliver({"6"}, carriage_return::dropped, EIO);
    EXPECT_EQ(failed.text, "6");
    EXPECT_EQ(failed.error, EIO);
    // An end is no error.
    EXPECT_EQ(deliver({"65\n"}).error, 0);
}

// The block fills 512 bytes and read_input expects it to fit, so a smaller request fails as well
// as a larger one.
TEST(TextInput, AsksTheSystemForAtMost512Bytes) { EXPECT_EQ(deliver({std::string(512, '7')}).largest_request, 512U); }

}  // namespace
}  // namespace timbang
