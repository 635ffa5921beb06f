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

// Reads one key: its first byte, then whatever follows it at once, since a
// terminal sends an arrow, a function key or a non-ASCII character as several
// bytes. Left unread, those would land on the shell's next command line.
// False when no key came.
bool read_one_key(int fd, posix::terminal_guard& guard) noexcept {
    std::array<char, 64> bytes{};
    for (;;) {
        // At the start, and after the run was stopped and continued.
        if (!guard.hold()) {
            return false;
        }
        const readiness state = guard.wait(nullptr);
        if (state == readiness::failed) {
            return false;
        }
        if (state == readiness::ready) {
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
        if (guard.wait(&rest_of_key) != readiness::ready || read(fd, bytes.data(), bytes.size()) <= 0) {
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
