#include "terminal_guard.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace timbang::posix {

namespace {

// The signals that end the process by default and can be caught. The
// real-time signals end it too; they are added at run time.
// clang-format off
constexpr std::array ending_signals{
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,   SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef __linux__
    // Elsewhere these two are ignored by default, or do not exist.
    SIGPOLL, SIGPWR,
#endif
};
// clang-format on

// The signals that stop the process by default and can be caught. A stop
// leaves the user at the shell, which, with the terminal raw, would not
// echo, and Enter would not end a command line.
constexpr std::array stopping_signals{SIGTSTP, SIGTTIN, SIGTTOU};

// Room for every signal number there is: 64 on Linux, fewer elsewhere.
constexpr std::size_t most_signals = 96;

// The guard's state: global, as a handler can reach nothing else. The main
// line changes it only with every signal in `taken` blocked.
struct guard_state {
    int fd = -1;
    const terminal_mode* mode = nullptr;
    termios original{};  // the settings to put back
    termios given{};     // the same with the mode's
    // 1 while the terminal holds `given` by the guard's doing: only then is
    // there anything to put back. A run stopped in the background before it
    // took the terminal would otherwise write settings over the shell's.
    volatile std::sig_atomic_t held = 0;
    // 1 while the settings are being given: a stop may come just before or
    // just after they take, and only the terminal can tell which.
    volatile std::sig_atomic_t giving = 0;
    // How many times the run was continued, and how many of those the
    // settings given have seen.
    volatile std::sig_atomic_t continues = 0;
    std::sig_atomic_t continues_seen = 0;
    sigset_t outside{};  // the signal mask the guard began with
    sigset_t taken{};    // the signals with a handler of the guard's
    std::array<int, most_signals> numbers{};
    std::array<struct sigaction, most_signals> previous{};
    std::size_t count = 0;
    struct sigaction end_action {};
    struct sigaction stop_action {};
    struct sigaction continue_action {};
};
guard_state state;

bool is_stopping(int signal_number) noexcept {
    for (const int s : stopping_signals) {
        if (s == signal_number) {
            return true;
        }
    }
    return false;
}

// Whether the terminal holds the settings given, in what the mode sets.
bool holds_given() noexcept {
    termios now{};
    return tcgetattr(state.fd, &now) == 0 && agree(now, state.given, *state.mode);
}

// Puts back what the mode gave, over the settings the terminal has now.
// Nothing is left to put back on a terminal that is gone.
void put_back_now(int when) noexcept {
    termios now{};
    if (tcgetattr(state.fd, &now) == 0) {
        const termios back = put_back(now, state.given, state.original, *state.mode);
        if (when == TCSAFLUSH || !agree(now, back, *state.mode)) {
            tcsetattr(state.fd, when, &back);
        }
    }
    state.held = 0;
}

// Called from the handlers, where SIGTTOU is blocked.
void put_back_in_handler() noexcept {
    if (state.held != 0 || (state.giving != 0 && holds_given())) {
        put_back_now(TCSANOW);
    }
}

void set_default_action(int signal_number) noexcept {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
}

extern "C" void put_back_and_end(int signal_number) {
    put_back_in_handler();
    // Then the signal does what it would have done.
    set_default_action(signal_number);
    raise(signal_number);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

extern "C" void put_back_and_stop(int signal_number) {
    const int saved_errno = errno;
    put_back_in_handler();
    set_default_action(signal_number);
    raise(signal_number);
    // Stopped with the signal mask the guard began with: a signal sent to
    // end the stopped run (`kill %1`) is taken the moment it is continued,
    // before the guard tries the terminal again, which would stop a run in
    // the background anew, and for good.
    sigset_t in_handler{};
    sigprocmask(SIG_SETMASK, &state.outside, &in_handler);  // stops here until continued
    sigprocmask(SIG_SETMASK, &in_handler, nullptr);
    sigaction(signal_number, &state.stop_action, nullptr);
    errno = saved_errno;
}

// Continued, after any stop, SIGSTOP's included: the main line gives the
// mode again once its wait is interrupted.
extern "C" void note_continue(int) { state.continues = state.continues + 1; }

// Notes a signal to take over. One ignored when the guard began (as under
// nohup) stays ignored: it would not have ended or stopped the run. One that
// the C library keeps for itself cannot even be looked at.
void consider(int signal_number) noexcept {
    struct sigaction current {};
    if (state.count == state.numbers.size() || sigaction(signal_number, nullptr, &current) != 0 ||
        current.sa_handler == SIG_IGN) {
        return;
    }
    state.numbers[state.count++] = signal_number;
    sigaddset(&state.taken, signal_number);
}

const struct sigaction& action_for(int signal_number) noexcept {
    if (signal_number == SIGCONT) {
        return state.continue_action;
    }
    return is_stopping(signal_number) ? state.stop_action : state.end_action;
}

}  // namespace

terminal_guard::terminal_guard(int fd, const terminal_mode& mode) noexcept {
    state.fd = fd;
    state.mode = &mode;
    state.held = 0;
    state.giving = 0;
    state.continues = 0;
    state.continues_seen = 0;
    sigemptyset(&state.taken);
    state.count = 0;
    for (const int s : ending_signals) {
        consider(s);
    }
#ifdef SIGRTMIN
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
        consider(s);
    }
#endif
    for (const int s : stopping_signals) {
        consider(s);
    }
    consider(SIGCONT);
    // Within a handler every signal of the guard's is blocked, so that
    // handlers never run into each other, and so is SIGTTOU, so that the
    // restore cannot stop the process.
    for (struct sigaction* action : {&state.end_action, &state.stop_action, &state.continue_action}) {
        action->sa_mask = state.taken;
        sigaddset(&action->sa_mask, SIGTTOU);
        action->sa_flags = 0;  // no SA_RESTART: a stop must interrupt the wait
    }
    state.end_action.sa_handler = put_back_and_end;
    state.stop_action.sa_handler = put_back_and_stop;
    state.continue_action.sa_handler = note_continue;

    sigprocmask(SIG_BLOCK, &state.taken, &state.outside);
    for (std::size_t i = 0; i < state.count; ++i) {
        const int s = state.numbers[i];
        sigaction(s, &action_for(s), &state.previous[i]);
    }
}

terminal_guard::~terminal_guard() {
    // Every signal of the guard's is blocked here, SIGTTOU included, so that
    // the restore cannot stop the process either.
    if (state.held != 0) {
        put_back_now(state.mode->when);
    }
    for (std::size_t i = 0; i < state.count; ++i) {
        sigaction(state.numbers[i], &state.previous[i], nullptr);
    }
    state.count = 0;
    sigprocmask(SIG_SETMASK, &state.outside, nullptr);
}

bool terminal_guard::stop_if_in_background() noexcept {
    const pid_t foreground = tcgetpgrp(state.fd);
    const bool ttin_stops = sigismember(&state.taken, SIGTTIN) == 1 && sigismember(&state.outside, SIGTTIN) == 0;
    if (foreground == -1 || foreground == getpgrp() || !ttin_stops) {
        return false;
    }
    const std::sig_atomic_t continues = state.continues;
    // To the whole group, as the kernel sends it on a read from the
    // background: the others in the job (`timbang | tee log &`) stop with it.
    kill(0, SIGTTIN);
    // Pending, and let through at once: its handler stops the run, and
    // returns once it is continued. In an orphaned group the stop is dropped,
    // and the handler returns at once, with no continue.
    sigsuspend(&state.outside);
    return state.continues != continues;
}

bool terminal_guard::hold() noexcept {
    // A run in the background waits here, stopped, until it is brought to
    // the foreground; `bg` only stops it again.
    while (stop_if_in_background()) {
    }
    if (state.held != 0 && state.continues == state.continues_seen) {
        return true;
    }
    // Only SIGTTOU comes through while the settings are given, so that a run
    // in the background stops there, as it must, until it is brought to the
    // foreground. Blocked, it would let the run take the terminal from the
    // shell that has it.
    sigset_t ttou{};
    sigemptyset(&ttou);
    const bool ttou_stops = sigismember(&state.taken, SIGTTOU) == 1 && sigismember(&state.outside, SIGTTOU) == 0;
    if (ttou_stops) {
        sigaddset(&ttou, SIGTTOU);
    }
    for (;;) {
        while (stop_if_in_background()) {
        }
        // With SIGTTOU ignored or blocked since the run began (`trap '' TTOU`),
        // the settings would take from the background at once, and leave the
        // shell's next command line in the mode: only the foreground may give
        // them. A terminal that is not the run's controlling one has no
        // foreground to ask for.
        const pid_t foreground = tcgetpgrp(state.fd);
        if (!ttou_stops && foreground != -1 && foreground != getpgrp()) {
            return false;
        }
        termios now{};
        if (tcgetattr(state.fd, &now) != 0) {
            return false;
        }
        // Read afresh each time. Continued after a stop that put the
        // settings back, those to put back at the end are the ones the shell
        // hands over; after SIGSTOP, which put nothing back, they are the
        // original ones but where the shell set its own meanwhile.
        state.original = state.held != 0 ? put_back(now, state.given, state.original, *state.mode) : now;
        state.given = with_mode(state.original, *state.mode);
        const std::sig_atomic_t continues = state.continues;
        int result = 0;
        int error = 0;
        state.giving = 1;
        if (state.mode->when == TCSAFLUSH || !agree(now, state.given, *state.mode)) {
            sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
            result = tcsetattr(state.fd, state.mode->when, &state.given);
            error = errno;
            sigprocmask(SIG_BLOCK, &ttou, nullptr);
        }
        // A stop that crossed the setting came before it, and the terminal
        // holds the mode, or after it, and its handler put the settings back.
        const bool given = result == 0 && (state.continues == continues || holds_given());
        state.held = given ? 1 : 0;
        state.giving = 0;
        if (given) {
            state.continues_seen = continues;
            return true;
        }
        if (result != 0 && error != EINTR) {
            return false;  // EIO: an orphaned background group; anything else: no terminal left
        }
    }
}

terminal_guard::readiness terminal_guard::wait(const timespec* timeout) noexcept {
    // ppoll, unlike pselect, watches a descriptor of any number: a run handed
    // a thousand open files still waits.
    pollfd watched{state.fd, POLLIN, 0};
    int result = ppoll(&watched, 1, timeout, &state.outside);
    // A signal that neither ends nor stops the run, one it ignores, leaves
    // the wait as it was: the kernel lets such a signal go by, but an
    // emulator such as qemu-user catches every signal for its guest, and the
    // call ends early. Taken for a stop, it would begin the key wait's quiet
    // afresh and drop the key that follows. A timeout counts again from here,
    // a wait only a little longer.
    while (result < 0 && errno == EINTR && state.continues == state.continues_seen) {
        result = ppoll(&watched, 1, timeout, &state.outside);
    }
    if (result > 0) {
        return (watched.revents & POLLNVAL) != 0 ? readiness::failed : readiness::ready;
    }
    if (result == 0) {
        return readiness::timed_out;
    }
    return errno == EINTR ? readiness::interrupted : readiness::failed;
}

}  // namespace timbang::posix
