// The standard streams as the program writes them: the texts of the
// standard output, held in a buffer of the program's own, and the messages
// that stand in the verdict line's place. Everything about when what is
// written lands where is decided here:
//   - a terminal shows each text of the output as it is written;
//   - a file or a pipe gets the output in one write at the end, or earlier
//     where a person is waited on who must see it (ready_for);
//   - whatever the output holds is written out before anything goes to the
//     standard error, and its reader given the moment it needs to show it
//     (console::wait_for_output_reader), so that a screen showing both shows
//     them in the dialogue's order;
//   - after a failed write nothing more of the output is written, and the
//     first error is the one reported.
#pragma once

#include "console.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace timbang {

// Whom the run is about to wait on.
enum class waiting_on {
    entry,  // the weight, to be typed
    key,    // the key that ends the run
};

class output {
public:
    // Larger than the whole transcript of any run (384 bytes and a message),
    // so that a file or a pipe gets the whole output in one write.
    static constexpr std::size_t buffer_size = 512;

    explicit output(console& to) noexcept
        : console_(to), at_once_(to.output_is_terminal()), one_file_(to.output_and_error_are_one_file()) {}

    // A text of the standard output. Texts are written as data, never as a
    // format.
    void put(std::string_view text) noexcept {
        while (!text.empty()) {
            const std::size_t taken = std::min(text.size(), buffer_.size() - used_);
            std::memcpy(buffer_.data() + used_, text.data(), taken);
            used_ += taken;
            text.remove_prefix(taken);
            if (used_ == buffer_.size()) {
                flush();
            }
        }
        if (at_once_) {
            flush();
        }
    }

    // A message in the verdict line's place. A file that takes both streams
    // (2>&1, nohup) gets it in the output, where it stands in the dialogue's
    // order; the standard error would put it ahead of the buffered output.
    void say(std::string_view message) noexcept {
        if (one_file_) {
            put(message);
        } else {
            complain(message);
        }
    }

    // Before the run waits on a person, what the output holds is written out
    // where the person could see it: the prompt before an entry typed at a
    // terminal, the verdict and the thank-you before the key at a terminal
    // (`timbang | tee log` included). False once a write has failed: a run
    // whose output is lost has nothing to wait for.
    [[nodiscard]] bool ready_for(waiting_on who) noexcept {
        const bool seen = who == waiting_on::entry ? console_.entry_is_typed() : console_.has_terminal();
        if (seen) {
            flush();
        }
        return error_ == 0;
    }

    // Writes out what is still held, at the end of the run. False once a
    // write has failed.
    [[nodiscard]] bool finish() noexcept {
        flush();
        return error_ == 0;
    }

    // The one line on the standard error for an output that could not be
    // written, with the first error met.
    void report_failure() noexcept;

private:
    // Nothing is left to tell of an error stream that cannot be written: its
    // failure is ignored.
    void complain(std::string_view message) noexcept {
        flush();
        console_.wait_for_output_reader();
        console_.write_error(message);
    }

    // After a failed write nothing more is written: what followed would not
    // stand in its place.
    void flush() noexcept {
        if (used_ > 0 && error_ == 0) {
            error_ = console_.write_output(std::span(buffer_).first(used_));
        }
        used_ = 0;
    }

    console& console_;
    bool at_once_;
    bool one_file_;
    int error_ = 0;
    std::size_t used_ = 0;
    std::array<char, buffer_size> buffer_{};
};

// The line that reports a failure of the system's, "timbang: <what>: <the
// system's reason>", as a text of its own.
class failure_line {
public:
    // Put together by hand, not with printf: the formatter, with its
    // floating-point conversions, would be a tenth of the web page's
    // WebAssembly for this one line.
    failure_line(std::string_view what, int error) noexcept {
        append("timbang: ");
        append(what);
        append(": ");
        append(std::strerror(error));
        text_[size_++] = '\n';
    }
    std::string_view text() const noexcept { return {text_.data(), size_}; }

private:
    // A reason too long for the line is cut; the line end always has room.
    void append(std::string_view part) noexcept {
        const std::size_t taken = std::min(part.size(), text_.size() - 1 - size_);
        std::copy_n(part.data(), taken, text_.data() + size_);
        size_ += taken;
    }

    std::array<char, 256> text_{};
    std::size_t size_ = 0;
};

inline void output::report_failure() noexcept {
    complain(failure_line("gagal menulis output standard", error_).text());
}

}  // namespace timbang
