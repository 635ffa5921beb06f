#include "input_mode_guard.hpp"

#include <atomic>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace timbang::windows {

// ENABLE_LINE_INPUT: without it each key would reach the read at once, and
// a Backspace would end the number typed before it. ENABLE_ECHO_INPUT:
// nothing typed would show. ENABLE_PROCESSED_INPUT: Ctrl-C would be a byte
// of the line, and the run would go on to judge it; with it the console
// also edits the line (Backspace, Enter). Echo needs line input on, so all
// three come together.
const input_mode entry_mode{ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT, 0};

// ENABLE_PROCESSED_INPUT: Ctrl-C would be a break that ends the run instead
// of a key. ENABLE_LINE_INPUT, ENABLE_ECHO_INPUT: the console would edit and
// show what is typed. ENABLE_VIRTUAL_TERMINAL_INPUT: an arrow would arrive
// as several records of an escape sequence, the first ending the wait and
// the rest left for the command prompt. ENABLE_MOUSE_INPUT,
// ENABLE_WINDOW_INPUT: records that are no keys would keep coming and keep
// the draining of pending input going.
const input_mode key_mode{0, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                 ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT};

namespace {

// What the handler needs to put the mode back: it runs on a thread of its
// own and can reach nothing else. Written by the main line before `active`
// is set, read by whichever way out takes `active` first.
struct guard_state {
    HANDLE input = INVALID_HANDLE_VALUE;
    DWORD original = 0;  // the mode the guard found
    DWORD given = 0;     // the mode it gave
    std::atomic<bool> active{false};
};
guard_state state;

// Puts back what the guard changed, once, from whichever way out comes first.
void put_back() noexcept {
    if (!state.active.exchange(false)) {
        return;
    }
    const DWORD changed = state.original ^ state.given;
    DWORD now = state.given;
    // Should the mode be unreadable, the console is gone, or nearly: the
    // mode found is the best there is to put back.
    if (GetConsoleMode(state.input, &now) == 0) {
        now = state.given;
    }
    const DWORD back = (now & ~changed) | (state.original & changed);
    if (back != now) {
        // Nothing is left to do if this fails: the console is gone.
        SetConsoleMode(state.input, back);
    }
}

// Ctrl-C (in the entry), Ctrl-Break, the window closed, a logoff or a
// shutdown: each ends the process once the handlers have run.
BOOL WINAPI put_back_and_pass_on(DWORD) {
    put_back();
    return FALSE;  // the next handler, in the end the system's, ends the process as before
}

}  // namespace

input_mode_guard::input_mode_guard(void* input, const input_mode& mode) noexcept {
    // A screen buffer has a mode too, whose flags have the same values and
    // other meanings: only a console input, which holds input events, is
    // given the mode.
    DWORD original = 0;
    DWORD events = 0;
    if (GetConsoleMode(input, &original) == 0 || GetNumberOfConsoleInputEvents(input, &events) == 0) {
        return;  // no console input: nothing to give
    }
    const DWORD given = (original | mode.on) & ~mode.off;
    // Without the handler the mode still serves the read; only the ways out
    // other than the guard's end then leave the console input so.
    handler_added_ = SetConsoleCtrlHandler(put_back_and_pass_on, TRUE) != 0;
    state.input = input;
    state.original = original;
    state.given = given;
    // Set before the mode is given: a break that comes just after it took
    // must find something to put back.
    state.active = true;
    if (given != original && SetConsoleMode(input, given) == 0) {
        state.active = false;  // it did not take: nothing to put back
        return;
    }
    held_ = true;
}

input_mode_guard::~input_mode_guard() {
    put_back();
    if (handler_added_) {
        SetConsoleCtrlHandler(put_back_and_pass_on, FALSE);
    }
}

}  // namespace timbang::windows
