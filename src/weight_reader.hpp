// The weight reader: one number taken from a byte source, as a user types it.
//
// Accepted, after any white space (tab, LF, VT, FF, CR, space):
//   [+|-] digits with at most one '.', at least one digit ("5.", ".5", "007")
//         then optionally [e|E] [+|-] digits
//   + or - followed by the capital words INF or NAN (infinity, quiet NaN).
// Not a number: lower-case or unsigned inf/nan, a sign or a point alone,
// hexadecimal forms.
//
// The reader takes one byte at a time and leaves the first byte it cannot
// use unread. The value is the decimal value rounded once to the nearest
// float (ties to even), except at the two ends of the range: a magnitude
// below 2^128 stays finite (at most FLT_MAX), and a nonzero magnitude below
// 2^-149 becomes a zero of its sign. It never throws, and memory does not grow
// with the length of the entry.
//
// Why the ends of the range and the words are so: timbang reads an entry as
// it was read on the PC it was first written for, by the DOS C library's
// scanf("%f"), so that every entry keeps the verdict it had there. That
// reader cut toward zero near the top of the range instead of rounding, so no
// magnitude below 2^128 overflowed; it kept no magnitude below the smallest
// subnormal; and it knew infinity and not-a-number only as the capital words
// after a sign, the form in which that library prints them (+INF, -NAN).
// Between the ends the value is rounded once, correctly, where that reader's
// rounding in steps could land a last place away: a verdict tells the two
// apart only for an entry within that last place of 40, 70 or 100.
#pragma once

#include "byte_source.hpp"

#include <span>

namespace timbang {

enum class read_status {
    number,        // a value was read
    no_number,     // the entry, after its white space, does not begin a number
    end_of_input,  // the input ended before anything but white space
};

struct read_result {
    read_status status;
    float value;  // the number read; 0 unless status is number
    // What is left unread of the block the reader stopped in, beginning with
    // the byte it could not use; the source holds the rest. Empty when the
    // reader stopped at a block's end, which need not be the input's end.
    std::span<const char> unread;
    // Whether the reader met the end of the input: then nothing follows.
    // Otherwise the input may go on past `unread`: a word is over at its
    // last letter and a block may end right after it, where only the next
    // block can tell.
    bool input_ended;
};

read_result read_weight(byte_source& in) noexcept;

}  // namespace timbang
