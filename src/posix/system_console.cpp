// The console on POSIX terminals.
//
// The only escape sequences written, to the terminal itself:
//   ESC [ H    cursor to the top-left corner
//   ESC [ 2 J  erase the whole display
// Nothing else is written: no colour is set or reset, so the cleared screen
// keeps the colours in force when the run began.
//
// During the key wait the terminal is raw, and every way out of the run
// puts back what the wait changed first: the key, every signal that ends the
// process (which then ends it by that signal), and every signal that stops
// it (the wait takes the terminal again when the run is continued).
//
// The standard streams are taken as other programs left them: a descriptor
// left non-blocking (its open file is shared, so its flags stay as they are)
// or a terminal left raw still gives the whole entry and takes the whole
// output. A terminal that goes away ends the run as its hangup does.
#include "system_console.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace timbang {

namespace {

// Waits until `fd` is ready for `events`, or has hung up or failed: the next
// read or write tells which.
void wait_until_ready(int fd, short events) noexcept {
    pollfd watched{fd, events, 0};
    while (poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
}

// Writes all of `bytes` to `fd`, waiting while it cannot take them. Returns
// 0, or the error number of the write that failed.
int write_all_to(int fd, std::span<const char> bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(put));
            continue;
        }
        if (put == 0) {
            return EIO;  // nothing taken, and no error to tell why
        }
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            wait_until_ready(fd, POLLOUT);  // a full pipe, or a terminal held by Ctrl-S
        } else if (error != EINTR) {
            return error;
        }
    }
    return 0;
}

// Whether the terminal on `fd` has gone away: closed, its line hung up. Its
// reads then give nothing, or EIO, and only poll tells that from an end of
// the input typed as Ctrl-D, or from a run in the background.
bool hung_up(int fd) noexcept {
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & POLLHUP) != 0;
}

// The kernel sends the hangup to the session's leader, and the shell passes
// it on, after the run may already have found its terminal gone. Taken as
// the hangup itself, a lost terminal ends the run the same way whichever
// comes first. Returns only when SIGHUP is ignored (nohup) or blocked.
void end_as_hangup() noexcept { raise(SIGHUP); }

bool is_canonical(int fd) noexcept {
    termios settings{};
    return tcgetattr(fd, &settings) != 0 || (settings.c_lflag & ICANON) != 0;
}

}  // namespace

raw_block system_console::read_input(std::span<char> into) noexcept {
    // Noted at the first read, before any hangup: a terminal that has hung
    // up no longer says that it is one.
    static const bool from_terminal = isatty(STDIN_FILENO) != 0;
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, into.data(), into.size());
        if (got > 0) {
            return {static_cast<std::size_t>(got), 0};
        }
        const int error = got == 0 ? 0 : errno;
        if (error == EINTR) {
            continue;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            wait_until_ready(STDIN_FILENO, POLLIN);  // non-blocking, and nothing typed yet
            continue;
        }
        if (from_terminal && (got == 0 || error == EIO)) {
            if (hung_up(STDIN_FILENO)) {
                end_as_hangup();
                return {};  // SIGHUP ignored: the run goes on without its terminal
            }
            // Non-canonical with a MIN of 0, nothing typed yet; Ctrl-D ends
            // no input in that mode.
            if (got == 0 && !is_canonical(STDIN_FILENO)) {
                wait_until_ready(STDIN_FILENO, POLLIN);
                continue;
            }
        }
        if (got == 0 || error == EBADF) {
            return {};  // the end; or a closed input, or one open only for writing (nohup)
        }
        return {0, error};
    }
}

bool system_console::output_is_terminal() const noexcept { return isatty(STDOUT_FILENO) != 0; }

bool system_console::output_and_error_are_one_file() const noexcept {
    struct stat output{};
    struct stat error{};
    if (fstat(STDOUT_FILENO, &output) != 0 || fstat(STDERR_FILENO, &error) != 0) {
        return false;  // a closed stream
    }
    return output.st_dev == error.st_dev && output.st_ino == error.st_ino;
}

int system_console::write_output(std::span<const char> bytes) noexcept { return write_all_to(STDOUT_FILENO, bytes); }

int system_console::write_error(std::span<const char> bytes) noexcept { return write_all_to(STDERR_FILENO, bytes); }

namespace {

// The signals that end the process by default and can be caught. With the
// terminal raw, each would leave it without echo and with Ctrl-C dead at the
// shell. The real-time signals end it too; they are added at run time.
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

// The signals that stop the process by default and can be caught. A stop
// leaves the user at the shell: with the terminal raw, it would not echo,
// and Enter would not end a command line.
constexpr std::array stopping_signals{SIGTSTP, SIGTTIN, SIGTTOU};

// Room for every signal number there is: 64 on Linux, fewer elsewhere.
constexpr std::size_t most_signals = 96;

// What the signal handlers need. It has to be global: a handler can reach
// nothing else. The main line of the wait changes it only with every
// signal in `taken` blocked, so a handler never sees it half written.
struct wait_guard {
    int fd = -1;
    termios original{};  // as the terminal was when the wait took it
    termios raw{};       // the same with the wait's changes
    // 1 while the terminal holds `raw` by the wait's doing. Only then is
    // there anything to put back: a run stopped in the background before it
    // took the terminal would otherwise write settings over the shell's.
    volatile std::sig_atomic_t changed = 0;
    // 1 while the terminal is being taken: a stop may come just before or
    // just after the settings take, and only the terminal can tell which.
    volatile std::sig_atomic_t taking = 0;
    // How many times the run was stopped and continued.
    volatile std::sig_atomic_t stops = 0;
    sigset_t outside{};  // the signal mask the wait began with
    sigset_t taken{};    // the signals with a handler of the wait's
    std::array<int, most_signals> numbers{};
    std::size_t count = 0;
    struct sigaction end_action{};
    struct sigaction stop_action{};
};
wait_guard guard;

bool is_stopping(int signal_number) noexcept {
    for (const int s : stopping_signals) {
        if (s == signal_number) {
            return true;
        }
    }
    return false;
}

// The flags the wait turns off, with VMIN and VTIME, are all that it
// changes, and all that it puts back: whatever else someone changes during
// the wait (stty from another terminal) stays as they set it.
//
// BRKINT: a break would raise SIGINT. ICRNL, INLCR, IGNCR: Enter would be
// translated. INPCK, ISTRIP: bytes of a key would be checked or cut to 7 bits.
// IXON: Ctrl-S and Ctrl-Q would stop and start output instead of being keys.
constexpr tcflag_t raw_input_flags = BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON;
// ECHO: the key would be shown. ICANON: nothing would arrive before Enter.
// ISIG: Ctrl-C, Ctrl-\ and Ctrl-Z would raise signals instead of being keys.
// IEXTEN: Ctrl-V and Ctrl-O would be taken by the terminal.
constexpr tcflag_t raw_local_flags = ECHO | ICANON | ISIG | IEXTEN;

// `now`, with what the wait changes as it is in `from`.
termios with_wait_settings(termios now, const termios& from) noexcept {
    now.c_iflag = (now.c_iflag & ~raw_input_flags) | (from.c_iflag & raw_input_flags);
    now.c_lflag = (now.c_lflag & ~raw_local_flags) | (from.c_lflag & raw_local_flags);
    now.c_cc[VMIN] = from.c_cc[VMIN];
    now.c_cc[VTIME] = from.c_cc[VTIME];
    return now;
}

// Whether the terminal holds the settings the wait gives it, in what the
// wait changes.
bool holds_raw_settings() noexcept {
    termios now{};
    if (tcgetattr(guard.fd, &now) != 0) {
        return false;
    }
    const termios raw = with_wait_settings(now, guard.raw);
    return now.c_iflag == raw.c_iflag && now.c_lflag == raw.c_lflag && now.c_cc[VMIN] == raw.c_cc[VMIN] &&
           now.c_cc[VTIME] == raw.c_cc[VTIME];
}

// Puts back what the wait changed, over the settings the terminal has now.
// tcgetattr and tcsetattr are safe in a signal handler. Nothing is left to
// put back on a terminal that is gone.
void put_back(int when) noexcept {
    termios now{};
    if (tcgetattr(guard.fd, &now) == 0) {
        const termios back = with_wait_settings(now, guard.original);
        tcsetattr(guard.fd, when, &back);
    }
    guard.changed = 0;
}

// Called from the handlers, where SIGTTOU is blocked: a run in the
// background is then let through instead of being stopped by its own
// restore, which would leave it stopped for good.
void put_back_in_handler() noexcept {
    if (guard.changed != 0 || (guard.taking != 0 && holds_raw_settings())) {
        put_back(TCSANOW);
    }
}

void set_default_action(int signal_number) noexcept {
    struct sigaction default_action{};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
}

extern "C" void put_back_and_end(int signal_number) {
    put_back_in_handler();
    // Then the signal does what it would have done: end the process, so that
    // the exit status still tells which signal it was.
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
    // Stopped with the signal mask the wait began with: a signal sent to end
    // the stopped run (`kill %1`) is taken the moment it is continued, before
    // the wait tries the terminal again, which would stop a run in the
    // background anew, and for good.
    sigset_t in_handler{};
    sigprocmask(SIG_SETMASK, &guard.outside, &in_handler);  // stops here until continued
    sigprocmask(SIG_SETMASK, &in_handler, nullptr);
    sigaction(signal_number, &guard.stop_action, nullptr);
    guard.stops = guard.stops + 1;
    errno = saved_errno;
}

// Takes over the ending and stopping signals for the wait, and blocks them
// in its main line: they reach it only while it waits for the terminal.
class key_wait_signals {
public:
    key_wait_signals() noexcept {
        sigemptyset(&guard.taken);
        guard.count = 0;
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
        // Within a handler every signal of the wait's is blocked, so that
        // handlers never run into each other, and so is SIGTTOU, so that the
        // restore cannot stop the process.
        for (struct sigaction* action : {&guard.end_action, &guard.stop_action}) {
            action->sa_mask = guard.taken;
            sigaddset(&action->sa_mask, SIGTTOU);
            action->sa_flags = 0;  // no SA_RESTART: a stop must interrupt the wait for a key
        }
        guard.end_action.sa_handler = put_back_and_end;
        guard.stop_action.sa_handler = put_back_and_stop;

        sigprocmask(SIG_BLOCK, &guard.taken, &guard.outside);
        for (std::size_t i = 0; i < guard.count; ++i) {
            const int s = guard.numbers[i];
            sigaction(s, is_stopping(s) ? &guard.stop_action : &guard.end_action, &previous_[i]);
        }
    }
    ~key_wait_signals() {
        for (std::size_t i = 0; i < guard.count; ++i) {
            sigaction(guard.numbers[i], &previous_[i], nullptr);
        }
        // A signal that came at the very end is delivered now, by the action
        // it had before the wait: the terminal is already put back.
        sigprocmask(SIG_SETMASK, &guard.outside, nullptr);
        guard.count = 0;
    }
    key_wait_signals(const key_wait_signals&) = delete;
    key_wait_signals& operator=(const key_wait_signals&) = delete;

private:
    void consider(int signal_number) noexcept {
        struct sigaction current{};
        // A signal ignored when the run began (as under nohup) stays
        // ignored: it would not have ended the run. One the C library keeps
        // for itself cannot even be looked at.
        if (guard.count == guard.numbers.size() || sigaction(signal_number, nullptr, &current) != 0 ||
            current.sa_handler == SIG_IGN) {
            return;
        }
        guard.numbers[guard.count++] = signal_number;
        sigaddset(&guard.taken, signal_number);
    }

    std::array<struct sigaction, most_signals> previous_{};
};

termios raw_settings(termios t) noexcept {
    t.c_iflag &= ~raw_input_flags;
    t.c_lflag &= ~raw_local_flags;
    // Output processing stays on: nothing is written during the wait, and the
    // settings are restored before the clear.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// Sets the terminal raw. TCSAFLUSH drops what was typed before: only a fresh
// key counts. False when the terminal cannot be had: it is gone, or the run
// is in a background group that no shell will bring to the foreground, or
// one that SIGTTOU cannot stop.
bool take_terminal() noexcept {
    // Only SIGTTOU comes through while the settings are set, so that a run in
    // the background stops there, as it must, until it is brought to the
    // foreground. Blocked, it would let the run take the terminal from the
    // shell that has it.
    sigset_t ttou{};
    sigemptyset(&ttou);
    const bool ttou_stops = sigismember(&guard.taken, SIGTTOU) == 1 && sigismember(&guard.outside, SIGTTOU) == 0;
    if (ttou_stops) {
        sigaddset(&ttou, SIGTTOU);
    }
    for (;;) {
        // With SIGTTOU ignored or blocked since the run began (`trap '' TTOU`),
        // the settings would take from the background at once, and leave the
        // shell's next command line raw: only the foreground may take them.
        if (!ttou_stops && tcgetpgrp(guard.fd) != getpgrp()) {
            return false;
        }
        // Read afresh each time: after a stop, the settings to put back are
        // those the shell hands over with the terminal.
        if (tcgetattr(guard.fd, &guard.original) != 0) {
            return false;
        }
        guard.raw = raw_settings(guard.original);
        const std::sig_atomic_t stops = guard.stops;
        guard.taking = 1;
        sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
        const int result = tcsetattr(guard.fd, TCSAFLUSH, &guard.raw);
        const int error = errno;
        sigprocmask(SIG_BLOCK, &ttou, nullptr);
        // A stop that crossed the setting came before it, and the terminal is
        // raw, or after it, and its handler put the settings back.
        const bool taken = result == 0 && (guard.stops == stops || holds_raw_settings());
        guard.changed = taken ? 1 : 0;
        guard.taking = 0;
        if (taken) {
            return true;
        }
        if (result != 0 && error != EINTR) {
            return false;  // EIO: an orphaned background group; anything else: no terminal left
        }
    }
}

enum class readiness { ready, timed_out, interrupted, failed };

// Waits for input on the terminal. The signals of the wait are let through
// only here, and in one step with the waiting: one that came just before
// would otherwise go unseen while the wait sleeps in a read.
readiness wait_for_input(int fd, const timespec* timeout) noexcept {
    fd_set ready{};
    FD_ZERO(&ready);
    FD_SET(fd, &ready);
    const int result = pselect(fd + 1, &ready, nullptr, nullptr, timeout, &guard.outside);
    if (result > 0) {
        return readiness::ready;
    }
    if (result == 0) {
        return readiness::timed_out;
    }
    return errno == EINTR ? readiness::interrupted : readiness::failed;
}

// Reads one key: its first byte, then whatever follows it at once, since a
// terminal sends an arrow, a function key or a non-ASCII character as several
// bytes. Left unread, those would land on the shell's next command line.
// False when no key came.
bool read_one_key() noexcept {
    const int fd = guard.fd;
    std::array<char, 64> bytes{};
    for (;;) {
        // At the start, and after the run was stopped (which put the settings
        // back) and continued.
        if (guard.changed == 0 && !take_terminal()) {
            return false;
        }
        const readiness state = wait_for_input(fd, nullptr);
        if (state == readiness::failed) {
            return false;
        }
        if (state == readiness::ready && guard.changed != 0) {
            const ssize_t got = read(fd, bytes.data(), bytes.size());
            if (got > 0) {
                break;
            }
            if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                return false;  // the terminal is gone: no key will come
            }
        }
    }
    // The rest of a key arrives together with its first byte, or within a few
    // milliseconds over a slow line: what comes within 30 ms of the byte
    // before, and 100 ms of the first. A key held down repeats as keys of its
    // own; without the second limit a fast auto-repeat would hold the wait
    // open for as long as the key is held. A stop meanwhile ends it: the key
    // is in.
    constexpr long gap_ns = 30'000'000;
    constexpr long rest_ns = 100'000'000;
    timespec first{};
    clock_gettime(CLOCK_MONOTONIC, &first);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long left = rest_ns - ((now.tv_sec - first.tv_sec) * 1'000'000'000L + (now.tv_nsec - first.tv_nsec));
        if (left <= 0) {
            return true;
        }
        const timespec rest_of_key{0, std::min(gap_ns, left)};
        if (wait_for_input(fd, &rest_of_key) != readiness::ready || guard.changed == 0 ||
            read(fd, bytes.data(), bytes.size()) <= 0) {
            return true;
        }
    }
}

}  // namespace

system_console::system_console() noexcept {
    // The controlling terminal itself, so that the wait and the clear work
    // with the standard input and output redirected.
    int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty >= 0 && tty <= STDERR_FILENO) {
        // A standard stream is closed and the terminal took its number: the
        // dialogue would be written to the terminal, or read from it, as that
        // stream. Moved above them, the closed stream stays closed.
        const int moved = fcntl(tty, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        close(tty);
        tty = moved;
    }
    // pselect cannot watch a descriptor beyond FD_SETSIZE; a run handed a
    // thousand open files has no wait and no clear.
    if (tty >= FD_SETSIZE) {
        close(tty);
        tty = -1;
    }
    tty_ = tty;
    entry_typed_ = isatty(STDIN_FILENO) != 0;
    const char* term = std::getenv("TERM");
    // A dumb terminal does not know the sequences; they would show as text.
    can_clear_ = tty_ >= 0 && !(term != nullptr && std::string_view(term) == "dumb");
}

system_console::~system_console() {
    if (tty_ >= 0) {
        close(tty_);
    }
}

bool system_console::wait_for_key() noexcept {
    if (tty_ < 0) {
        return false;
    }
    guard.fd = tty_;
    guard.changed = 0;
    bool key_read = false;
    bool terminal_lost = false;
    {
        const key_wait_signals signals;
        key_read = read_one_key();
        terminal_lost = !key_read && hung_up(guard.fd);
        // TCSAFLUSH again: whatever came after the key stays out of the shell.
        // Every signal of the wait is blocked here, SIGTTOU included, so that
        // the restore cannot stop the process either.
        if (guard.changed != 0) {
            put_back(TCSAFLUSH);
        }
    }
    // By the action SIGHUP had before the wait.
    if (terminal_lost) {
        end_as_hangup();
    }
    return key_read;
}

void system_console::clear_screen() noexcept {
    if (!can_clear_) {
        return;
    }
    constexpr std::string_view home_and_erase = "\x1b[H\x1b[2J";
    // A failed write is ignored: the terminal is gone, and with it the
    // screen there was to clear.
    write_all_to(tty_, home_and_erase);
}

}  // namespace timbang
