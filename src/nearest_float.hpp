// The last step of reading a number: a decimal text rounded once to the
// nearest float. One implementation file per C++ library, chosen by CMake:
// std::from_chars where the library has it for float, strtof where it does not.
#pragma once

#include <cstddef>
#include <string_view>

namespace timbang {

// The longest text nearest_float takes.
inline constexpr std::size_t nearest_float_text_limit = 192;

// `text` is ".ddd" followed by "e" and a decimal exponent, a magnitude with
// no sign, at most nearest_float_text_limit bytes. Returns its value rounded
// to the nearest float, ties to even; infinity above the range, 0 below it.
float nearest_float(std::string_view text) noexcept;

}  // namespace timbang
