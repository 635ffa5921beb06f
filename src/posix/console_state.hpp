// The program's own console on POSIX systems: the process's standard streams
// (standard_streams.cpp) and the controlling terminal the user sits at
// (system_console.cpp), in the modes of terminal_mode.hpp, each held under
// the guard of terminal_guard.hpp. What the console keeps:
#pragma once

#include "terminal_guard.hpp"

#include <optional>

namespace timbang {

struct console_state {
    int tty_ = -1;  // the controlling terminal, for the key wait and the clear; -1: none
    bool entry_typed_ = false;  // the standard input is a terminal, noted before any hangup
    bool can_clear_ = false;
    std::optional<posix::terminal_guard> entry_guard_;  // while the entry is typed
};

}  // namespace timbang
