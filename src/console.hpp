// The platform layer: the standard streams as the program uses them, and the
// console that the key wait and the screen clear work on. One implementation
// file per platform.
#pragma once

#include "text_input.hpp"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>

namespace timbang {

// Whether `stream` shows each text as it is written: a terminal (on Windows
// a character device, the console or NUL).
bool is_terminal(std::FILE* stream) noexcept;

// Writes all of `bytes` to `stream`, past any buffer of the C library's,
// with the platform's line ends. A stream that cannot take them for the
// moment (a non-blocking descriptor on a full pipe, or on a terminal whose
// output Ctrl-S holds) is waited for, so that nothing is lost. Returns 0, or
// the system's error number of the write that failed.
int write_all(std::FILE* stream, std::span<const char> bytes) noexcept;

// The next raw bytes of the standard input, as the system hands them over (a
// whole line from a terminal), at most into.size(). Nothing to read yet is
// waited for, however the descriptor or the terminal was left (non-blocking;
// non-canonical with a MIN of 0). A closed standard input, or one open only
// for writing (as nohup leaves it), is the end of the input; any other
// failure is a read error. A terminal that goes away ends the run as its
// hangup does, by SIGHUP; with SIGHUP ignored, it is the end of the input.
raw_block read_standard_input(std::span<char> into) noexcept;

// Whether what is written to the two streams lands in one and the same file,
// as with the standard output and error after `2>&1` or under nohup. False
// when either has no open file behind it.
bool same_file(std::FILE* a, std::FILE* b) noexcept;

// The terminal the user sits at, reached directly rather than through the
// standard streams, so that it works with either of them redirected. Without
// one, both operations do nothing.
class console {
public:
    // Notes what the clear needs before anything is shown.
    console() noexcept;
    ~console();
    console(const console&) = delete;
    console& operator=(const console&) = delete;

    // Whether the entry is typed at a terminal (the standard input is one):
    // the user must see the prompt before typing, and Enter may send a
    // carriage return.
    bool entry_is_typed() const noexcept;

    // Whether the key wait has a terminal to wait at: the user reads what
    // the run wrote before pressing the key.
    bool has_terminal() const noexcept;

    // Waits for one key pressed from now on, without echo; every key counts,
    // Ctrl-C included, and a key sent as several bytes is taken whole.
    void wait_for_key() noexcept;

    // Blanks the screen in the colours it had when the run began and puts the
    // cursor at the top-left corner. Only after a wait that a key ended: a
    // screen wiped with no key pressed takes away what the user was reading.
    void clear_screen() noexcept;

private:
    struct state;
    std::unique_ptr<state> state_;
};

}  // namespace timbang
