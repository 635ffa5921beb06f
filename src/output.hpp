// The standard output as the program writes it: texts as data, kept in a
// buffer of the program's own, and the first write error kept for the one
// message that reports it.
#pragma once

#include "console.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace timbang {

class output {
public:
    // Larger than the whole transcript of any run (384 bytes and a message),
    // so that a file or a pipe gets the whole output in one write, at the end
    // of the run. A terminal instead shows each text as it is written
    // (at_once_). Before the run waits on a person (the entry typed at a
    // terminal, the key), the dialogue writes out what is held, so that the
    // person sees it whatever the standard output is (`timbang | tee log`).
    static constexpr std::size_t buffer_size = 512;

    explicit output(console& to) noexcept : console_(to), at_once_(to.output_is_terminal()) {}

    // Texts are written as data, never as a format.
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

    // Writes out what the buffer holds. After a failed write nothing more is
    // written: what followed would not stand in its place.
    void flush() noexcept {
        if (used_ > 0 && error_ == 0) {
            error_ = console_.write_output(std::span(buffer_).first(used_));
        }
        used_ = 0;
    }

    // Writes out what the buffer still holds. Returns the first error met, 0 if none.
    int finish() noexcept {
        flush();
        return error_;
    }

private:
    console& console_;
    bool at_once_;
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

// A message on the standard error. Nothing is left to tell of an error
// stream that cannot be written: its failure is ignored.
inline void complain(std::string_view message, console& to) noexcept {
    to.write_error(message);
}

// The one line on the standard error for an output that could not be written.
inline void report_failed_output(int error, console& to) noexcept {
    complain(failure_line("gagal menulis output standard", error).text(), to);
}

}  // namespace timbang
