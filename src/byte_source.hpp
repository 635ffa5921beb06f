// Where the weight reader takes its bytes from: the standard input in the
// program, a string in the tests.
#pragma once

#include <cstddef>
#include <span>

namespace timbang {

// What one raw read of the system's got: `size` bytes; or, with size 0, the
// end of the input (error 0) or a read that failed (the system's error
// number).
struct raw_block {
    std::size_t size = 0;
    int error = 0;
};

// Where the text-mode input (text_input.hpp) takes its raw bytes from: the
// standard input, as the platform's console reads it (system_console.hpp); a
// fake system in the tests.
class raw_input {
public:
    // The next raw bytes, as many as the system hands over at once (from a
    // terminal, one line), at most into.size().
    virtual raw_block read_input(std::span<char> into) noexcept = 0;

protected:
    raw_input() = default;
    raw_input(const raw_input&) = default;
    raw_input& operator=(const raw_input&) = default;
    ~raw_input() = default;
};

class byte_source {
public:
    // The next bytes of the input, valid until the next call; empty once the
    // input has ended, and on every call after that.
    virtual std::span<const char> next_block() noexcept = 0;

    // The system's error number when the input ended because a read failed,
    // 0 when it ended as inputs do: an input that could not be read is not
    // an empty one.
    virtual int read_error() const noexcept { return 0; }

protected:
    byte_source() = default;
    byte_source(const byte_source&) = default;
    byte_source& operator=(const byte_source&) = default;
    ~byte_source() = default;
};

}  // namespace timbang
