// The program's own console on POSIX systems: the process's standard streams
// (standard_streams.cpp) and the controlling terminal the user sits at
// (system_console.cpp), in the modes of terminal_mode.hpp, each held under
// the guard of terminal_guard.hpp. What the console keeps:
#pragma once

#include "byte_source.hpp"
#include "paste_markers.hpp"
#include "terminal_guard.hpp"

#include <array>
#include <cstddef>
#include <optional>

namespace timbang {

struct console_state {
    int tty_ = -1;              // the controlling terminal, for the key wait and the clear; -1: none
    bool owns_tty_ = false;     // opened for the console, not a standard stream
    bool entry_typed_ = false;  // the standard input is a terminal, noted before any hangup
    bool can_clear_ = false;
    std::optional<posix::terminal_guard> entry_guard_;  // while the entry is typed
    // Typed at a terminal: the start of a paste marker that a read ended
    // with, held for the next, and the end of the input met meanwhile.
    std::array<char, posix::paste_marker_size - 1> held_{};
    std::size_t held_size_ = 0;
    std::optional<raw_block> end_after_held_;
};

}  // namespace timbang
