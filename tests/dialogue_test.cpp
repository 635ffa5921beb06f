// The dialogue and the command line over a console that records what is done
// with it: what each stream receives, and in what order the run writes,
// reads, waits for the key and clears. The texts expected are those of the
// transcripts of whole runs (tests/data/transcripts).
#include "dialogue.hpp"
#include "command_line.hpp"
#include "console.hpp"
#include "exit_status.hpp"
#include "string_source.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace timbang {
namespace {

std::string transcript(const std::string& file) {
    std::ifstream in(std::string(TIMBANG_TRANSCRIPTS) + "/" + file, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read the transcript " << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the console stands for.
struct place {
    bool output_is_terminal;
    bool one_file;  // the standard output and error are one file (2>&1)
    bool entry_is_typed;
    bool has_terminal;
    bool key_comes;  // the key wait ends with a key
};

// Every stream a file, no terminal at all: `timbang < in > out 2> err` from cron.
constexpr place no_terminal{false, false, false, false, false};
// Both streams into one file: `timbang < in > out 2>&1`, no terminal.
constexpr place one_file{false, true, false, false, false};
// Typed at a terminal that shows the output: `timbang`.
constexpr place at_terminal{true, false, true, true, true};
// The same, the terminal gone (hung up, or taken by another) before a key came.
constexpr place terminal_lost{true, false, true, true, false};
// Typed at a terminal, the output into a pipe: `timbang | tee log`.
constexpr place through_tee{false, false, true, true, true};
// From files, at a terminal for the key: `timbang < in > out`.
constexpr place files_at_terminal{false, false, false, true, true};
// Shown on a terminal that is no controlling one (setsid): no key wait.
constexpr place output_shown_only{true, false, false, false, false};

// Records each call as a word: "out" and "err" (a write to that stream),
// "reader" (the wait for the output's reader before a message), "read" (by
// the entry, below), "wait", "clear". Calls of one kind in a row
// are one word: what counts is the order of the run's steps, not how many
// writes a text takes.
class recording_console final : public console {
public:
    explicit recording_console(place where, std::vector<int> output_errors = {})
        : where_(where), output_errors_(std::move(output_errors)) {}

    bool output_is_terminal() const noexcept override { return where_.output_is_terminal; }
    bool output_and_error_are_one_file() const noexcept override { return where_.one_file; }

    // Each write of the standard output fails with the next of the errors
    // given (0: it succeeds); once they are used up, every write succeeds.
    int write_output(std::span<const char> bytes) noexcept override {
        note("out");
        const int error = next_output_ < output_errors_.size() ? output_errors_[next_output_++] : 0;
        if (error == 0) {
            out.append(bytes.data(), bytes.size());
        }
        return error;
    }
    int write_error(std::span<const char> bytes) noexcept override {
        note("err");
        (where_.one_file ? out : err).append(bytes.data(), bytes.size());
        return 0;
    }
    void wait_for_output_reader() noexcept override { note("reader"); }

    bool entry_is_typed() const noexcept override { return where_.entry_is_typed; }
    void begin_entry() noexcept override { ++entries_begun; }
    void end_entry() noexcept override { ++entries_ended; }
    bool has_terminal() const noexcept override { return where_.has_terminal; }
    bool wait_for_key() noexcept override {
        note("wait");
        return where_.key_comes;
    }
    void clear_screen() noexcept override { note("clear"); }

    void note(const std::string& call) {
        if (calls.empty() || calls.substr(calls.rfind(' ') + 1) != call) {
            calls += (calls.empty() ? "" : " ") + call;
        }
    }

    std::string out;    // the standard output's file; with one_file, the standard error's too
    std::string err;    // the standard error's file
    std::string calls;  // the words, by spaces
    int entries_begun = 0;
    int entries_ended = 0;

private:
    place where_;
    std::vector<int> output_errors_;
    std::size_t next_output_ = 0;
};

// The entry in one block, then the end of the input, or a read that failed
// with `error`; each read noted on the console.
class recorded_entry final : public byte_source {
public:
    recorded_entry(std::string text, int error, recording_console& console)
        : text_(std::move(text)), error_(error), console_(console) {}

    std::span<const char> next_block() noexcept override {
        console_.note("read");
        const std::span<const char> block(text_.data(), handed_ ? 0 : text_.size());
        handed_ = true;
        return block;
    }
    int read_error() const noexcept override { return handed_ ? error_ : 0; }

private:
    std::string text_;
    int error_;
    recording_console& console_;
    bool handed_ = false;
};

std::string failed_read(int error) {
    return "\ntimbang: gagal membaca input standard: " + std::string(std::strerror(error)) + "\n";
}
std::string failed_write(int error) {
    return "timbang: gagal menulis output standard: " + std::string(std::strerror(error)) + "\n";
}

TEST(Dialogue, WritesReadsWaitsAndClearsInOrder) {
    const std::string not_a_number = transcript("not_a_number.out");
    const std::string no_weight = transcript("no_weight.out");
    const struct {
        const char* what;
        place where;
        std::string entry;
        int read_error;
        std::vector<int> output_errors;
        std::string out;
        std::string err;
        exit_status status;
        std::string calls;
    } rows[] = {
        // clang-format off
        // Each verdict, and where the output stands against the read and the key.
        {"a file gets its output once, at the end", no_terminal, "65\n", 0, {},
         transcript("passable.out"), "", exit_status::success, "read wait out"},
        {"a terminal shows the prompt before the read, the rest before the key", at_terminal, "39.9\n", 0, {},
         transcript("light.out"), "", exit_status::success, "out read out wait clear"},
        {"through a pipe, the person still sees the prompt and the thank-you", through_tee, "70\n", 0, {},
         transcript("great.out"), "", exit_status::success, "out read out wait clear"},
        {"into a file, written out before the key", files_at_terminal, "100\n", 0, {},
         transcript("heavy.out"), "", exit_status::success, "read out wait clear"},
        {"on a terminal, each text as it is written", output_shown_only, "65 kg\n", 0, {},
         transcript("passable.out"), "", exit_status::success, "out read out wait"},

        // The clear only after a key: a wait that no key ended leaves the screen.
        {"the terminal gone before the key: no clear", terminal_lost, "65\n", 0, {},
         transcript("passable.out"), "", exit_status::success, "out read out wait"},

        // No verdict: the message on the standard error, in its place, after
        // whatever the output held before it.
        {"no number, at a terminal", at_terminal, "abc\n", 0, {},
         not_a_number, transcript("not_a_number.err"), exit_status::no_weight,
         "out read reader err out wait clear"},
        {"no number from a file, the output into a pipe at a terminal", files_at_terminal, "abc\n", 0, {},
         not_a_number, transcript("not_a_number.err"), exit_status::no_weight, "read out reader err out wait clear"},
        {"no entry, into files", no_terminal, "", 0, {},
         no_weight, transcript("no_weight.err"), exit_status::no_weight, "read out reader err wait out"},
        {"a NaN is no number", no_terminal, "-NAN\n", 0, {},
         not_a_number, transcript("not_a_number.err"), exit_status::no_weight, "read out reader err wait out"},

        // Both streams in one file: the message in the verdict line's place.
        {"no number, one file", one_file, "abc\n", 0, {},
         transcript("not_a_number.both"), "", exit_status::no_weight, "read wait out"},
        {"no entry, one file", one_file, "", 0, {},
         transcript("no_weight.both"), "", exit_status::no_weight, "read wait out"},
        {"a verdict, one file", one_file, "65\n", 0, {},
         transcript("passable.out"), "", exit_status::success, "read wait out"},

        // An input that could not be read: the entry cut short is not judged.
        {"a failed read", no_terminal, "6", EIO, {},
         no_weight, failed_read(EIO), exit_status::input_failed, "read out reader err reader err wait out"},

        // A failed write: its first error is the one reported, at once, and
        // nothing more is written after it; the run waits for no entry and no
        // key that nobody could see the reason for.
        {"the first of several failed writes, at a terminal", at_terminal, "65\n", 0, {ENOSPC, EIO, 0, EPIPE},
         "", failed_write(ENOSPC), exit_status::output_failed, "out reader err"},
        {"a pipe gone at the prompt, typed at a terminal", through_tee, "65\n", 0, {EPIPE},
         "", failed_write(EPIPE), exit_status::output_failed, "out reader err"},
        {"a file that fails before the key", files_at_terminal, "65\n", 0, {ENOSPC},
         "", failed_write(ENOSPC), exit_status::output_failed, "read out reader err"},
        {"a failed write into a file", no_terminal, "65\n", 0, {EPIPE},
         "", failed_write(EPIPE), exit_status::output_failed, "read wait out reader err"},
        {"a failed write wins over a failed read", no_terminal, "", EIO, {ENOSPC},
         "", failed_read(EIO) + failed_write(ENOSPC), exit_status::output_failed,
         "read out reader err reader err reader err"},
        // clang-format on
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        recording_console console(row.where, row.output_errors);
        recorded_entry entry(row.entry, row.read_error, console);
        const exit_status status = run_dialogue(console, entry);
        EXPECT_EQ(console.out, row.out);
        EXPECT_EQ(console.err, row.err);
        EXPECT_EQ(code(status), code(row.status));
        EXPECT_EQ(console.calls, row.calls);
    }
}

TEST(Dialogue, TypedAtATerminalTheEntryTakesItsWholeLine) {
    // Mostly one byte a block, so that what is left shows exactly where
    // reading stopped: at a terminal, right after the entry's line end,
    // however long the line; from a file, at the byte after the number. A
    // word read to its last letter stops at a block's end, which is no end
    // of the input.
    const std::string long_line = "65" + std::string(600, ' ') + "echo INJECTED\n";
    const struct {
        const char* what;
        place where;
        std::string typed;
        std::size_t block;
        std::string left;
        int end_answers;  // more than one: the source was asked again after its end
    } rows[] = {
        {"the rest of the line", at_terminal, "72.5 kg\nnext\n", 1, "next\n", 0},
        {"a line far longer than a block", at_terminal, long_line + "next\n", 1, "next\n", 0},
        {"the number's own line end", at_terminal, "65\nnext\n", 1, "next\n", 0},
        {"the line of an entry with no number", at_terminal, "abc def\nnext\n", 1, "next\n", 0},
        {"an entry that ends with the input", at_terminal, "65", 1, "", 1},
        {"a line that ends with the input", at_terminal, "65 kg", 1, "", 1},
        {"a word that ends a block", at_terminal, "+INF kg\nnext\n", 4, "next\n", 0},
        {"a word that ends a block, a negative one", at_terminal, "-NAN ab\nnext\n", 4, "next\n", 0},
        {"a word that ends the input", at_terminal, "+INF", 4, "", 1},
        {"from a file, nothing after the number", files_at_terminal, "65 kg\nnext\n", 1, "kg\nnext\n", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        recording_console console(row.where);
        testing::string_source entry(row.typed, row.block);
        static_cast<void>(run_dialogue(console, entry));
        EXPECT_EQ(entry.rest(), row.left);
        EXPECT_EQ(entry.end_answers(), row.end_answers);
        EXPECT_EQ(console.entries_begun, 1);
        EXPECT_EQ(console.entries_ended, 1);
    }
}

TEST(CommandLine, AnswersVersionAndHelpOrLeavesTheRunToWeigh) {
    const std::string version_text = transcript("version.out");
    const std::string help_text = transcript("help.out");
    const std::string windows_help = transcript("help_windows.out");
    const std::string dos_help = transcript("help_dos.out");
    // The transcript follows the project's version, which the program prints.
    EXPECT_EQ(version_text.substr(0, version_text.find('\n') + 1), "timbang " TIMBANG_VERSION "\n");
    constexpr auto posix = command_line_convention::posix;
    constexpr auto windows = command_line_convention::windows;
    constexpr auto dos = command_line_convention::dos;
    const struct {
        command_line_convention convention;
        std::vector<const char*> arguments;  // after the program's name
        place where;
        std::vector<int> output_errors;
        std::string out;
        std::string err;
        std::optional<exit_status> status;  // none: the program weighs
        std::string calls;
    } rows[] = {
        // clang-format off
        {posix, {"--version"}, no_terminal, {}, version_text, "", exit_status::success, "out"},
        {posix, {"--help"}, at_terminal, {}, help_text, "", exit_status::success, "out"},
        // The first of the two decides; other arguments do not count.
        {posix, {"x", "--help", "--version"}, no_terminal, {}, help_text, "", exit_status::success, "out"},
        {posix, {"-v", "--version", "65"}, no_terminal, {}, version_text, "", exit_status::success, "out"},
        // Near misses, other systems' spellings, and no arguments at all: the
        // run weighs, nothing is written.
        {posix, {"--versions", "-h", "--HELP", "--Version", "/?", "--", "version"}, no_terminal, {}, "", "",
         std::nullopt, ""},
        {posix, {}, at_terminal, {}, "", "", std::nullopt, ""},
        // Windows and DOS: /? too, and options in any case; the help names
        // the README of the zip.
        {windows, {"/?"}, at_terminal, {}, windows_help, "", exit_status::success, "out"},
        {windows, {"--HELP"}, no_terminal, {}, windows_help, "", exit_status::success, "out"},
        {windows, {"--Version"}, no_terminal, {}, version_text, "", exit_status::success, "out"},
        {windows, {"--help"}, no_terminal, {}, windows_help, "", exit_status::success, "out"},
        {windows, {"x", "/?", "--version"}, no_terminal, {}, windows_help, "", exit_status::success, "out"},
        {dos, {"/?"}, at_terminal, {}, dos_help, "", exit_status::success, "out"},
        {dos, {"--hElP"}, no_terminal, {}, dos_help, "", exit_status::success, "out"},
        {dos, {"/X", "--VERSION", "/?"}, no_terminal, {}, version_text, "", exit_status::success, "out"},
        // Near misses there: neither another switch, nor /? with more, nor a
        // word one letter off in any case.
        {windows, {"/h", "-?", "/?x", "/", "?", "//?", "--HELPS", "-HELP", "--VERSIO"}, no_terminal, {}, "", "",
         std::nullopt, ""},
        {dos, {"/H", "/HELP", "-?", "/??", "--HELP-", "--verSion2"}, no_terminal, {}, "", "",
         std::nullopt, ""},
        {dos, {}, at_terminal, {}, "", "", std::nullopt, ""},
        // A failed write: one line that says why, status 2.
        {posix, {"--version"}, no_terminal, {ENOSPC}, "", failed_write(ENOSPC), exit_status::output_failed,
         "out reader err"},
        {posix, {"--help"}, at_terminal, {EPIPE, EIO}, "", failed_write(EPIPE), exit_status::output_failed,
         "out reader err"},
        {dos, {"/?"}, no_terminal, {ENOSPC}, "", failed_write(ENOSPC), exit_status::output_failed, "out reader err"},
        // clang-format on
    };
    for (const auto& row : rows) {
        std::vector<const char*> argv{"timbang"};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        std::string trace = row.convention == posix ? "posix:" : row.convention == windows ? "windows:" : "dos:";
        for (const char* argument : row.arguments) {
            trace += std::string(" ") + argument;
        }
        SCOPED_TRACE(trace);
        recording_console console(row.where, row.output_errors);
        const std::optional<exit_status> status =
            answer_command_line(static_cast<int>(argv.size()), argv.data(), row.convention, console);
        EXPECT_EQ(console.out, row.out);
        EXPECT_EQ(console.err, row.err);
        ASSERT_EQ(status.has_value(), row.status.has_value());
        if (status) {
            EXPECT_EQ(code(*status), code(*row.status));
        }
        EXPECT_EQ(console.calls, row.calls);
    }
}

}  // namespace
}  // namespace timbang
