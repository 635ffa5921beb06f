// The standard output as the program writes it: texts as data, and the first
// write error kept for the one message that reports it.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace timbang {

// Keeps the first write error it meets for the message at the end: by then
// errno tells of later calls.
class output {
public:
    // An errno left by earlier calls is no error of this stream's.
    explicit output(std::FILE* stream) noexcept : stream_(stream) { errno = 0; }

    // Texts are written as data, never as a format.
    void put(std::string_view text) noexcept {
        if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) {
            note_error();
        }
    }
    // Writes out what the buffer still holds. Returns the first error met, 0 if none.
    int finish() noexcept {
        if (std::fflush(stream_) != 0) {
            note_error();
        }
        return error_;
    }

private:
    void note_error() noexcept {
        if (error_ == 0) {
            error_ = errno != 0 ? errno : EIO;
        }
    }
    std::FILE* stream_;
    int error_ = 0;
};

// The one line on `err` for an output that could not be written. Put
// together with fputs, not printf: the formatter, with its floating-point
// conversions, would be a tenth of the web page's WebAssembly for this line.
inline void report_failed_output(int error, std::FILE* err) noexcept {
    std::fputs("timbang: gagal menulis output standard: ", err);
    std::fputs(std::strerror(error), err);
    std::fputc('\n', err);
}

}  // namespace timbang
