// The console input's mode while the run holds it in one of its own: the
// entry's (a line, echoed and edited, that Enter ends, Ctrl-C a break) or
// the key wait's (every key a record, Ctrl-C among them). No way out of the
// run leaves the console input so, for the command prompt that shares it:
// neither the end of the guard, nor Ctrl-C, Ctrl-Break, the console window
// closed, a logoff or a shutdown, each of which the system reports to a
// handler of the guard's on a thread of its own.
//
// Put back is only what the guard changed, over the mode the console input
// has by then: a flag that someone else set meanwhile stays as they set it.
//
// One guard at a time: the handler reaches its state through one global.
#pragma once

namespace timbang::windows {

// Console input modes, as GetConsoleMode gives them (a DWORD); the system's
// types stay out of this header, which system_console.hpp includes.
using console_mode = unsigned long;

// Which flags a mode of the run's sets on and which it clears.
struct input_mode {
    console_mode on;
    console_mode off;
};

// The entry's: line input, with echo, and Ctrl-C and Ctrl-Break as breaks.
extern const input_mode entry_mode;
// The key wait's: processed, line, echo, mouse, window and virtual-terminal
// input off (input_mode_guard.cpp says what each would do).
extern const input_mode key_mode;

class input_mode_guard {
public:
    // Gives the console input `input` (a HANDLE) the mode. Nothing is given,
    // and nothing is put back, where it is no console input or its mode does
    // not take: the read goes on in the mode it has.
    input_mode_guard(void* input, const input_mode& mode) noexcept;
    // Puts back what the mode changed, unless a way out already has.
    ~input_mode_guard();
    input_mode_guard(const input_mode_guard&) = delete;
    input_mode_guard& operator=(const input_mode_guard&) = delete;

    // Whether the console input has the guard's mode.
    bool held() const noexcept { return held_; }

private:
    bool held_ = false;
    bool handler_added_ = false;
};

}  // namespace timbang::windows
