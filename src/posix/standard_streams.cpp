// The standard streams on POSIX systems, taken as other programs left them:
// a descriptor left non-blocking (its open file is shared, so its flags stay
// as they are) is waited for, and a terminal that goes away ends the run as
// its hangup does. Typed at a terminal, the entry is read through the
// entry's guard (system_console.cpp), in the entry's mode.
#include "descriptors.hpp"
#include "paste_markers.hpp"
#include "system_console.hpp"
#include "terminal_guard.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <utility>

#include <poll.h>
#include <sys/ioctl.h>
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

// Waits, under the entry's guard, until the standard input has something to
// read: the guard's signals come through only while it waits, and after a
// stop it gives the terminal the entry's mode again. A terminal it cannot
// have (in the background with SIGTTOU ignored) is read as it is.
void wait_for_entry(posix::terminal_guard& guard) noexcept {
    do {
        static_cast<void>(guard.hold());
    } while (guard.wait(nullptr) == posix::terminal_guard::readiness::interrupted);
}

bool is_canonical(int fd) noexcept {
    termios settings{};
    return tcgetattr(fd, &settings) != 0 || (settings.c_lflag & ICANON) != 0;
}

}  // namespace

int posix::write_all_to(int fd, std::span<const char> bytes) noexcept {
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
            wait_until_ready(fd, POLLOUT);
        } else if (error != EINTR) {
            return error;
        }
    }
    return 0;
}

bool posix::hung_up(int fd) noexcept {
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & POLLHUP) != 0;
}

void posix::end_as_hangup(terminal_guard* guard) noexcept {
    raise(SIGHUP);
    // Under a guard SIGHUP is blocked: let through, it puts the terminal's
    // settings back first.
    if (guard != nullptr) {
        constexpr timespec no_time{};
        guard->wait(&no_time);
    }
}

namespace {

// The standard input's next raw bytes, as read_input promises them, paste
// markers and all. `from_terminal`: the input is a terminal, as noted at the
// start, before any hangup (a terminal that has hung up no longer says that
// it is one); `guard`: the entry's guard, while the entry is typed there.
raw_block read_raw(std::span<char> into, bool from_terminal, posix::terminal_guard* guard) noexcept {
    for (;;) {
        if (guard != nullptr) {
            wait_for_entry(*guard);
        }
        const ssize_t got = read(STDIN_FILENO, into.data(), into.size());
        if (got > 0) {
            return {static_cast<std::size_t>(got), 0};
        }
        const int error = got == 0 ? 0 : errno;
        if (error == EINTR) {
            continue;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            // Non-blocking, and nothing typed yet: under the guard, its wait
            // comes next.
            if (guard == nullptr) {
                wait_until_ready(STDIN_FILENO, POLLIN);
            }
            continue;
        }
        if (from_terminal && (got == 0 || error == EIO)) {
            if (posix::hung_up(STDIN_FILENO)) {
                posix::end_as_hangup(guard);
                return {};  // SIGHUP ignored: the run goes on without its terminal
            }
            // Put in the background between the guard's look and the read:
            // stopped as a reader there, it reads again once continued.
            if (error == EIO && guard != nullptr && guard->stop_if_in_background()) {
                continue;
            }
            // Non-canonical with a MIN of 0, nothing typed yet (a terminal
            // the entry's mode could not be given); Ctrl-D ends no input in
            // that mode.
            if (got == 0 && !is_canonical(STDIN_FILENO)) {
                if (guard == nullptr) {
                    wait_until_ready(STDIN_FILENO, POLLIN);
                }
                continue;
            }
        }
        if (got == 0 || error == EBADF) {
            return {};  // the end; or a closed input, or one open only for writing (nohup)
        }
        return {0, error};
    }
}

}  // namespace

// Nothing to read yet is waited for, however the descriptor or the terminal
// was left (non-blocking; non-canonical with a MIN of 0). A closed standard
// input, or one open only for writing (as nohup leaves it), is the end of the
// input. From a terminal, the markers of a bracketed paste are dropped
// (paste_markers.hpp); in the background of it, the run stops until it is
// brought to the foreground, as any reader there does (terminal_guard.hpp).
// A terminal that goes away ends the run as its hangup does, by SIGHUP; with
// SIGHUP ignored, it is the end of the input.
raw_block system_console::read_input(std::span<char> into) noexcept {
    posix::terminal_guard* const guard = entry_guard_ ? &*entry_guard_ : nullptr;
    if (!entry_typed_) {
        return read_raw(into, entry_typed_, guard);
    }
    // Typed at a terminal, the paste markers go. The start of one at the end
    // of a read waits for the next; an end met meanwhile, for the read after
    // the held bytes, which were no marker then.
    for (;;) {
        if (end_after_held_) {
            const raw_block ended = *end_after_held_;
            end_after_held_.reset();
            return ended;
        }
        std::copy_n(held_.data(), held_size_, into.data());
        const raw_block got = read_raw(into.subspan(held_size_), entry_typed_, guard);
        if (got.size == 0) {
            if (held_size_ == 0) {
                return got;
            }
            end_after_held_ = got;
            return {std::exchange(held_size_, 0), 0};
        }
        const posix::paste_text text = posix::drop_paste_markers(into.first(held_size_ + got.size));
        std::copy_n(into.data() + text.size, text.held, held_.data());
        held_size_ = text.held;
        if (text.size > 0) {
            return {text.size, 0};
        }
    }
}

bool system_console::output_is_terminal() const noexcept { return isatty(STDOUT_FILENO) != 0; }

bool system_console::output_and_error_are_one_file() const noexcept {
    struct stat output {};
    struct stat error {};
    if (fstat(STDOUT_FILENO, &output) != 0 || fstat(STDERR_FILENO, &error) != 0) {
        return false;  // a closed stream
    }
    return output.st_dev == error.st_dev && output.st_ino == error.st_ino;
}

int system_console::write_output(std::span<const char> bytes) noexcept {
    return posix::write_all_to(STDOUT_FILENO, bytes);
}

int system_console::write_error(std::span<const char> bytes) noexcept {
    return posix::write_all_to(STDERR_FILENO, bytes);
}

// A pipe's reader that shows the output on the terminal of the standard
// error (`timbang < file | cat`) shows it only after it has read it: a
// message written at once would stand above the title. Waits while the pipe
// holds unread bytes, a quarter of a second at most, and a moment more for
// the reader to write what it took (more than a busy machine takes to let it
// run): a reader that does not read (`| sleep 10`) only delays the message.
void system_console::wait_for_output_reader() noexcept {
    struct stat output {};
    if (fstat(STDOUT_FILENO, &output) != 0 || !S_ISFIFO(output.st_mode) || isatty(STDERR_FILENO) == 0) {
        return;
    }
    constexpr long step_ns = 1'000'000;
    constexpr int most_steps = 250;
    constexpr timespec step{0, step_ns};
    int unread = 0;
    for (int i = 0; i < most_steps && ioctl(STDOUT_FILENO, FIONREAD, &unread) == 0 && unread > 0; ++i) {
        nanosleep(&step, nullptr);
    }
    // The reader has the bytes; its write to the screen follows at once.
    constexpr timespec to_write{0, 20 * step_ns};
    nanosleep(&to_write, nullptr);
}

}  // namespace timbang
