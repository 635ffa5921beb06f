// The signal and job-control guard: while the program holds a terminal in a
// mode of its own (terminal_mode.hpp), no way out of the run leaves it so.
//
// Async-signal safety, the contract the rest rests on: the guard's signal
// handlers call only functions that POSIX lists as async-signal-safe
// (tcgetattr, tcsetattr, sigaction, sigprocmask, raise) and the pure
// functions of terminal_mode.hpp, and touch only the guard's own state. The
// guard's signals are blocked in the main line for as long as the guard is
// in force, and let through only inside wait(), atomically with the waiting,
// and in the stop of a run in the background (stop_if_in_background()): a
// handler never runs in the middle of the program's own code, and the
// main line changes the guard's state only with them blocked, so that a
// handler never sees it half written. Nothing else in the program has to be
// safe against a handler.
//
// While the guard is in force, a signal
//   - that ends the process by default (SIGINT, SIGTERM, SIGHUP, SIGPIPE, the
//     real-time signals and the rest) has the terminal's settings put back,
//     and then ends the process as it would have, so that the exit status
//     still tells which signal it was;
//   - that stops it (SIGTSTP, SIGTTIN, SIGTTOU) has them put back, and then
//     stops it; continued, the guard gives the mode again (hold);
//   - SIGSTOP, which cannot be caught, stops it with the mode in place; the
//     shell may set its own settings meanwhile, and SIGCONT has the guard
//     give the mode again, over them;
//   - ignored when the guard began (as under nohup) stays ignored.
// SIGKILL, and the two signals that the C library keeps for its threads
// (32 and 33 on Linux), cannot be caught: they leave the terminal as it is.
//
// In the background of its terminal the run stops before it reads it, as any
// reader there does (`cat &`): the kernel would answer the read with an error
// instead, as the guard blocks SIGTTIN, so the guard stops the run itself, by
// SIGTTIN to its group, wherever it is about to read (hold()), and after a
// read that failed so (stop_if_in_background()). Brought to the foreground,
// it gives the mode and reads on. Only a run that cannot be stopped (SIGTTIN
// ignored or blocked when the guard began, or a group that no shell will
// continue) is left to the read's error.
//
// Putting the settings back never stops the process: SIGTTOU is blocked
// while they are put back, so that a run in the background is let through
// instead of being stopped by its own restore, for good.
//
// One guard at a time: the handlers reach its state through one global.
#pragma once

#include "terminal_mode.hpp"

#include <ctime>

namespace timbang::posix {

class terminal_guard {
public:
    // Takes over the signals for the terminal on `fd`, and gives it nothing
    // yet: see hold().
    terminal_guard(int fd, const terminal_mode& mode) noexcept;
    // Puts back what the mode changed, with the mode's `when`, then gives the
    // signals back their actions and the mask they had. A signal that came
    // at the very end is delivered then, by the action it had before.
    ~terminal_guard();
    terminal_guard(const terminal_guard&) = delete;
    terminal_guard& operator=(const terminal_guard&) = delete;

    // Gives the terminal the mode, at first and again after the run was
    // stopped and continued; nothing while it holds it. False when the
    // terminal cannot be had: it is gone, or the run is in a background group
    // that no shell will bring to the foreground (EIO), or in the background
    // with SIGTTOU ignored or blocked, where setting it would take the
    // terminal from the shell that has it.
    [[nodiscard]] bool hold() noexcept;

    // In the background of the terminal, stops the run as a read there stops
    // any reader: SIGTTIN to its process group, let through here. True when
    // the run was stopped and has been continued, and may try again; false
    // in the foreground, on a terminal that is not the run's controlling one,
    // and where no stop came (SIGTTIN ignored or blocked, an orphaned group).
    [[nodiscard]] bool stop_if_in_background() noexcept;

    enum class readiness { ready, timed_out, interrupted, failed };

    // Waits until the terminal has input (or has hung up: the read tells),
    // at most `timeout` (none: for ever). The guard's signals come through
    // only here: one that came just before would otherwise go unseen while
    // the run sleeps in a read. Interrupted once the run was stopped and
    // continued, after which hold() gives the mode again; any other signal
    // that the run lives on from leaves it waiting.
    readiness wait(const timespec* timeout) noexcept;
};

}  // namespace timbang::posix
