// The console on POSIX terminals.
//
// The only escape sequences written, to the terminal itself:
//   ESC [ H    cursor to the top-left corner
//   ESC [ 2 J  erase the whole display
// Nothing else is written: no colour is set or reset, so the cleared screen
// keeps the colours in force when the run began.
#include "console.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace timbang {

void prepare_standard_output() noexcept {
    if (isatty(STDOUT_FILENO) != 0) {
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    } else {
        std::setvbuf(stdout, nullptr, _IOFBF, 512);
    }
}

std::size_t read_standard_input(std::span<char> into) noexcept {
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, into.data(), into.size());
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            return 0;  // a read that fails ends the input, like its end
        }
    }
}

namespace {

// What a signal handler needs to put the terminal back. It has to be global:
// a handler can reach nothing else.
struct raw_mode_guard {
    int fd = -1;
    termios original{};
    volatile std::sig_atomic_t active = 0;
};
raw_mode_guard guard;

// The signals that would otherwise end the run with the terminal left raw:
// without echo and with Ctrl-C dead at the shell.
constexpr std::array ending_signals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};

extern "C" void restore_and_die(int signal_number) {
    if (guard.active != 0) {
        tcsetattr(guard.fd, TCSANOW, &guard.original);
    }
    // Then the signal does what it would have done: end the process. It is
    // blocked while this handler runs, and is delivered when it returns.
    struct sigaction default_action{};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);
}

class signal_handlers {
public:
    signal_handlers() noexcept {
        struct sigaction action{};
        action.sa_handler = restore_and_die;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < ending_signals.size(); ++i) {
            sigaction(ending_signals[i], &action, &previous_[i]);
            // A signal ignored when the run began (as under nohup) stays
            // ignored: it would not have ended the run.
            if (previous_[i].sa_handler == SIG_IGN) {
                sigaction(ending_signals[i], &previous_[i], nullptr);
            }
        }
    }
    ~signal_handlers() {
        for (std::size_t i = 0; i < ending_signals.size(); ++i) {
            sigaction(ending_signals[i], &previous_[i], nullptr);
        }
    }
    signal_handlers(const signal_handlers&) = delete;
    signal_handlers& operator=(const signal_handlers&) = delete;

private:
    std::array<struct sigaction, ending_signals.size()> previous_{};
};

termios raw_settings(termios t) noexcept {
    // BRKINT: a break would raise SIGINT. ICRNL, INLCR, IGNCR: Enter would be
    // translated. INPCK, ISTRIP: bytes of a key would be checked or cut to 7 bits.
    // IXON: Ctrl-S and Ctrl-Q would stop and start output instead of being keys.
    t.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    // ECHO: the key would be shown. ICANON: nothing would arrive before Enter.
    // ISIG: Ctrl-C, Ctrl-\ and Ctrl-Z would raise signals instead of being keys.
    // IEXTEN: Ctrl-V and Ctrl-O would be taken by the terminal.
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    // Output processing stays on: nothing is written during the wait, and the
    // settings are restored before the clear.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// Reads one key: its first byte, then whatever follows it at once, since a
// terminal sends an arrow, a function key or a non-ASCII character as several
// bytes. Left unread, those would land on the shell's next command line.
void read_one_key(int fd) noexcept {
    std::array<char, 64> bytes{};
    for (;;) {
        const ssize_t got = read(fd, bytes.data(), bytes.size());
        if (got > 0) {
            break;
        }
        if (got == 0 || errno != EINTR) {
            return;  // the terminal is gone: no key will come
        }
    }
    // The rest of a key arrives together with its first byte, or within a few
    // milliseconds over a slow line.
    constexpr int rest_of_key_ms = 30;
    pollfd waiting{fd, POLLIN, 0};
    for (;;) {
        const int ready = poll(&waiting, 1, rest_of_key_ms);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || (waiting.revents & POLLIN) == 0 || read(fd, bytes.data(), bytes.size()) <= 0) {
            return;
        }
    }
}

}  // namespace

struct console::state {
    int tty = -1;  // -1: no terminal
    bool can_clear = false;
};

console::console() noexcept : state_(new (std::nothrow) state) {
    if (!state_) {
        return;
    }
    // The controlling terminal itself, so that the wait and the clear work
    // with the standard input and output redirected.
    state_->tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    const char* term = std::getenv("TERM");
    // A dumb terminal does not know the sequences; they would show as text.
    state_->can_clear = state_->tty >= 0 && !(term != nullptr && std::string_view(term) == "dumb");
}

console::~console() {
    if (state_ && state_->tty >= 0) {
        close(state_->tty);
    }
}

void console::wait_for_key() noexcept {
    if (!state_ || state_->tty < 0) {
        return;
    }
    const int fd = state_->tty;
    termios original{};
    if (tcgetattr(fd, &original) != 0) {
        return;  // not a terminal after all: there is no key to wait for
    }
    const termios raw = raw_settings(original);

    guard.fd = fd;
    guard.original = original;
    const signal_handlers handlers;
    guard.active = 1;
    // TCSAFLUSH drops what was typed before the wait began: only a fresh key
    // counts.
    if (tcsetattr(fd, TCSAFLUSH, &raw) == 0) {
        read_one_key(fd);
    }
    // TCSAFLUSH again: whatever came after the key stays out of the shell.
    tcsetattr(fd, TCSAFLUSH, &original);
    guard.active = 0;
}

void console::clear_screen() noexcept {
    if (!state_ || !state_->can_clear) {
        return;
    }
    constexpr std::string_view home_and_erase = "\x1b[H\x1b[2J";
    std::string_view left = home_and_erase;
    while (!left.empty()) {
        const ssize_t put = write(state_->tty, left.data(), left.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return;  // the terminal is gone: there is no screen left to clear
        }
        left.remove_prefix(static_cast<std::size_t>(put));
    }
}

}  // namespace timbang
