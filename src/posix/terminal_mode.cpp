#include "terminal_mode.hpp"

#include <initializer_list>

namespace timbang::posix {

namespace {

// The bits of `mask` as `value` has them, the others as in `flags`.
tcflag_t with_bits(tcflag_t flags, tcflag_t mask, tcflag_t value) noexcept { return (flags & ~mask) | (value & mask); }

}  // namespace

termios with_mode(termios now, const terminal_mode& mode) noexcept {
    now.c_iflag = with_bits(now.c_iflag, mode.input_flags, mode.input_on);
    now.c_lflag = with_bits(now.c_lflag, mode.local_flags, mode.local_on);
    if (mode.sets_min_time) {
        now.c_cc[VMIN] = mode.min;
        now.c_cc[VTIME] = mode.time;
    }
    return now;
}

termios put_back(termios now, const termios& given, const termios& original, const terminal_mode& mode) noexcept {
    // A bit that differs from what the mode gave was set by someone else since.
    const tcflag_t input_kept = mode.input_flags & ~(now.c_iflag ^ given.c_iflag);
    const tcflag_t local_kept = mode.local_flags & ~(now.c_lflag ^ given.c_lflag);
    now.c_iflag = with_bits(now.c_iflag, input_kept, original.c_iflag);
    now.c_lflag = with_bits(now.c_lflag, local_kept, original.c_lflag);
    if (mode.sets_min_time) {
        for (const int index : {VMIN, VTIME}) {
            if (now.c_cc[index] == given.c_cc[index]) {
                now.c_cc[index] = original.c_cc[index];
            }
        }
    }
    return now;
}

bool agree(const termios& a, const termios& b, const terminal_mode& mode) noexcept {
    return ((a.c_iflag ^ b.c_iflag) & mode.input_flags) == 0 && ((a.c_lflag ^ b.c_lflag) & mode.local_flags) == 0 &&
           (!mode.sets_min_time || (a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME]));
}

}  // namespace timbang::posix
