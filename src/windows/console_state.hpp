// The program's own console on Windows: the process's standard streams and
// the console window the user sits at. What the console keeps:
#pragma once

#include "input_mode_guard.hpp"

#include <optional>

namespace timbang {

struct console_state {
    // The console's handles (HANDLE, kept out of this header with the rest of
    // the system's types); null: no console.
    void* input_ = nullptr;
    void* output_ = nullptr;
    bool entry_typed_ = false;  // the standard input is the console
    unsigned short blank_ = 0;  // the attribute the clear fills every cell with
    bool can_clear_ = false;
    std::optional<windows::input_mode_guard> entry_guard_;  // while the entry is typed
};

}  // namespace timbang
