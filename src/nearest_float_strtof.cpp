// For C++ libraries without std::from_chars for float (libc++ before 16, as
// Emscripten 3.1 ships): the C library's strtof, which rounds correctly in
// glibc and musl. The float32 corpus proves it for each build.
#include "nearest_float.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

namespace timbang {

float nearest_float(std::string_view text) noexcept {
    std::array<char, nearest_float_text_limit + 1> terminated{};  // strtof wants a C string
    std::copy_n(text.begin(), std::min(text.size(), nearest_float_text_limit), terminated.begin());
    // Out of range, strtof gives infinity or 0, as wanted, and sets errno,
    // which the reader must leave as it was: a later write error is told by it.
    const int saved_errno = errno;
    const float value = std::strtof(terminated.data(), nullptr);
    errno = saved_errno;
    return value;
}

}  // namespace timbang
