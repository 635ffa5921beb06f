// The standard output as the program writes it: texts as data, kept in a
// buffer of the program's own, and the first write error kept for the one
// message that reports it.
//
// The buffering rule: a terminal shows each text as it is written. Anything
// else, a file or a pipe, gets the whole output in one write at the end of
// the run, since the whole dialogue fits in the buffer; but before the run
// waits on a person (for the entry typed at a terminal, or for the key),
// the dialogue writes out what it holds, so that the person sees it
// whatever the standard output is (`timbang | tee log`).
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
    // Larger than any whole run: 384 bytes and a message.
    static constexpr std::size_t buffer_size = 512;

    explicit output(std::FILE* stream) noexcept : stream_(stream), at_once_(is_terminal(stream)) {}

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
            error_ = write_all(stream_, std::span(buffer_).first(used_));
        }
        used_ = 0;
    }

    // Writes out what the buffer still holds. Returns the first error met, 0 if none.
    int finish() noexcept {
        flush();
        return error_;
    }

private:
    std::FILE* stream_;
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

// Nothing is left to tell of an error stream that cannot be written.
inline void complain(std::string_view message, std::FILE* err) noexcept {
    write_all(err, message);
}

// The one line on `err` for an output that could not be written.
inline void report_failed_output(int error, std::FILE* err) noexcept {
    complain(failure_line("gagal menulis output standard", error).text(), err);
}

}  // namespace timbang
