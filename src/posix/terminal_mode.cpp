#include "terminal_mode.hpp"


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

termios put_back(termios now, const termios& original, const terminal_mode& mode) noexcept {
    now.c_iflag = with_bits(now.c_iflag, mode.input_flags, original.c_iflag);
    now.c_lflag = with_bits(now.c_lflag, mode.local_flags, original.c_lflag);
    if (mode.sets_min_time) {
        now.c_cc[VMIN] = original.c_cc[VMIN];
        now.c_cc[VTIME] = original.c_cc[VTIME];
    }
    return now;
}

bool agree(const termios& a, const termios& b, const terminal_mode& mode) noexcept {
    return ((a.c_iflag ^ b.c_iflag) & mode.input_flags) == 0 && ((a.c_lflag ^ b.c_lflag) & mode.local_flags) == 0 &&
           (!mode.sets_min_time || (a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME]));
}

}  // namespace timbang::posix
