// The console's terminal on POSIX systems: the entry's mode, the key wait and
// the clear.
//
// The only escape sequences written, to the terminal itself:
//   ESC [ H    cursor to the top-left corner
//   ESC [ 2 J  erase the whole display
// Nothing else is written: no colour is set or reset, so the cleared screen
// keeps the colours in force when the run began.
//
// While the entry is typed the terminal edits and echoes the line whatever
// state another program left it in, and during the key wait it is raw; each
// is put back, as the guard promises, on every way out.
#include "system_console.hpp"

#include "descriptors.hpp"
#include "terminal_mode.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace timbang {

namespace {

using readiness = posix::terminal_guard::readiness;

// How long the input must have been quiet before the wait takes a key: what
// arrives sooner belongs to what came before the wait. A paste larger than
// the terminal's buffer goes on arriving after the wait has begun, in pieces
// whose gaps are the terminal's and the machine's delays, a few milliseconds
// and tens on a busy machine; keys typed ahead, or Enter held down, arrive
// the same way. 200 ms is well above those gaps and below what anyone takes
// to see the thank-you and press a key.
constexpr long quiet_ns = 200'000'000;

long ns_since(const timespec& then) noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - then.tv_sec) * 1'000'000'000L + (now.tv_nsec - then.tv_nsec);
}

// Reads and drops what arrives until the terminal has had no input for
// quiet_ns. False when the terminal is gone or cannot be had.
bool drop_until_quiet(int fd, posix::terminal_guard& guard) noexcept {
    std::array<char, 256> dropped{};
    timespec last{};
    clock_gettime(CLOCK_MONOTONIC, &last);
    for (;;) {
        // At the start (which drops what was typed before), and after the
        // run was stopped and continued, when the quiet is counted afresh.
        if (!guard.hold()) {
            return false;
        }
        const long left = quiet_ns - ns_since(last);
        if (left <= 0) {
            return true;
        }
        const timespec rest{0, left};
        const readiness state = guard.wait(&rest);
        if (state == readiness::failed) {
            return false;
        }
        if (state == readiness::interrupted) {
            clock_gettime(CLOCK_MONOTONIC, &last);
        } else if (state == readiness::ready) {
            // Seen only after the quiet was over (a busy machine woke the run
            // late): when it came is unknown, and a key is the likelier.
            if (ns_since(last) >= quiet_ns) {
                return true;
            }
            const ssize_t got = read(fd, dropped.data(), dropped.size());
            if (got > 0 || (got < 0 && errno == EIO && guard.stop_if_in_background())) {
                clock_gettime(CLOCK_MONOTONIC, &last);
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                return false;  // the terminal is gone
            }
        }
    }
}

// Reads one key, once the input has been quiet: its first byte, then
// whatever follows it at once, since a terminal sends an arrow, a function
// key or a non-ASCII character as several bytes. Left unread, those would
// land on the shell's next command line. False when no key came.
bool read_one_key(int fd, posix::terminal_guard& guard) noexcept {
    std::array<char, 64> bytes{};
    bool quiet = false;
    for (;;) {
        if (!quiet && !drop_until_quiet(fd, guard)) {
            return false;
        }
        quiet = true;
        // After the run was stopped and continued: the mode again.
        if (!guard.hold()) {
            return false;
        }
        const readiness state = guard.wait(nullptr);
        if (state == readiness::failed) {
            return false;
        }
        if (state == readiness::interrupted) {
            quiet = false;  // stopped and continued: the quiet afresh
        }
        if (state == readiness::ready) {
            const ssize_t got = read(fd, bytes.data(), bytes.size());
            if (got > 0) {
                break;
            }
            if (got < 0 && errno == EIO && guard.stop_if_in_background()) {
                quiet = false;  // put in the background since the guard looked
                continue;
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
        const long left = rest_ns - ns_since(first);
        if (left <= 0) {
            return true;
        }
        const timespec rest_of_key{0, std::min(gap_ns, left)};
        if (guard.wait(&rest_of_key) != readiness::ready || read(fd, bytes.data(), bytes.size()) <= 0) {
            return true;
        }
    }
}

// The first standard stream that is the controlling terminal, open for
// reading and writing (the key and the clear), or -1. tcgetpgrp answers only
// for the controlling terminal.
int standard_stream_at_terminal() noexcept {
    for (const int fd : {STDERR_FILENO, STDIN_FILENO, STDOUT_FILENO}) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1 && (flags & O_ACCMODE) == O_RDWR && tcgetpgrp(fd) != -1) {
            return fd;
        }
    }
    return -1;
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
    owns_tty_ = tty >= 0;
    if (tty < 0) {
        // Not to be opened (no descriptor left: `ulimit -n 3`): a standard
        // stream that is the terminal will do, as it does for less.
        tty = standard_stream_at_terminal();
    }
    tty_ = tty;
    entry_typed_ = isatty(STDIN_FILENO) != 0;
    const char* term = std::getenv("TERM");
    // A dumb terminal does not know the sequences; they would show as text.
    can_clear_ = tty_ >= 0 && !(term != nullptr && std::string_view(term) == "dumb");
}

system_console::~system_console() {
    if (owns_tty_) {
        close(tty_);
    }
}

bool system_console::entry_is_typed() const noexcept { return entry_typed_; }

// Typed at a terminal, the entry is read in the entry's mode (a line, echoed
// and editable, that Enter ends), under its guard.
void system_console::begin_entry() noexcept {
    // The terminal the entry is typed at: the standard input, which need not
    // be the controlling terminal (setsid). The mode itself is given at the
    // first read (read_input), where a stop may be met and waited out.
    if (entry_typed_) {
        entry_guard_.emplace(STDIN_FILENO, posix::entry_mode);
    }
}

void system_console::end_entry() noexcept { entry_guard_.reset(); }

bool system_console::has_terminal() const noexcept { return tty_ >= 0; }

bool system_console::wait_for_key() noexcept {
    if (tty_ < 0) {
        return false;
    }
    bool key_read = false;
    bool terminal_lost = false;
    {
        posix::terminal_guard guard(tty_, posix::key_mode);
        key_read = read_one_key(tty_, guard);
        terminal_lost = !key_read && posix::hung_up(tty_);
    }
    // By the action SIGHUP had before the wait.
    if (terminal_lost) {
        posix::end_as_hangup(nullptr);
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
    static_cast<void>(posix::write_all_to(tty_, home_and_erase));
}

int system_console::end_run(exit_status status) noexcept { return code(status); }

}  // namespace timbang
