// The platform layer: the standard streams as the program uses them, and the
// console that the key wait and the screen clear work on. One implementation
// file per platform.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>

namespace timbang {

// Makes the standard output unbuffered when it is a terminal, so that each
// text is on the screen at once, and buffered in 512 bytes otherwise, so that
// a file receives the whole output at the end of the run.
void prepare_standard_output() noexcept;

// The next raw bytes of the standard input, as the system hands them over (a
// whole line from a terminal), at most into.size(). 0 once the input has
// ended; a failed read ends it too.
std::size_t read_standard_input(std::span<char> into) noexcept;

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
