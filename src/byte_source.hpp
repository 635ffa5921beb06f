// Where the weight reader takes its bytes from: the standard input in the
// program, a string in the tests.
#pragma once

#include <span>

namespace timbang {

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
