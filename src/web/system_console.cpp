// The console of the web page: the PC text screen that the page draws (see
// web/screen.js and web/keyboard.js), reached through the page's
// Module.page_console. The two blocking steps, the read of the entry and the
// key wait, pause the run with Asyncify until the page has the line or the key,
// so that the dialogue stays one straight sequence.
//
// Built for Node instead (the tests), there is no page: the standard streams
// are the process's own, and the wait and the clear do nothing, as on a POSIX
// system with no terminal.
#include "system_console.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <emscripten.h>
#include <unistd.h>

namespace {

EM_JS(int, page_has_screen, (), { return Module.page_console ? 1 : 0; });

// The two pauses (Asyncify.handleSleep; see ASYNCIFY_IMPORTS in
// cmake/web.cmake). The run goes on inside wake_up: after the key wait it goes
// on to its end, system_console::end_run's exit, which stops it by throwing ExitStatus. That is the
// end of a run, not an error to leave to the page as a rejected promise.

// The next part of the typed line, at most `size` bytes; 0 never comes, since
// the page hands over a line only when Enter ends it.
EM_JS(int, page_read_line, (char* into, int size), {
    return Asyncify.handleSleep((wake_up) => {
        Module.page_console.read_line(size).then((bytes) => {
            HEAPU8.set(bytes, into);  // after the wait: the memory may have grown in it
            try {
                wake_up(bytes.length);
            } catch (e) {
                if (!(e instanceof ExitStatus)) throw e;
            }
        });
    });
});

EM_JS(void, page_wait_for_key, (), {
    Asyncify.handleSleep((wake_up) => {
        Module.page_console.wait_for_key().then(() => {
            try {
                wake_up();
            } catch (e) {
                if (!(e instanceof ExitStatus)) throw e;
            }
        });
    });
});

// Under Node the C library's fstat knows nothing of the standard streams (they
// are devices of the runtime's own), so the files behind them are asked of
// Node, whose descriptors 0 to 2 they are.
EM_JS(int, node_same_file, (int fd_a, int fd_b), {
    try {
        const fs = require('fs');
        const file_a = fs.fstatSync(fd_a);
        const file_b = fs.fstatSync(fd_b);
        return file_a.dev === file_b.dev && file_a.ino === file_b.ino ? 1 : 0;
    } catch (e) {
        return 0;  // a descriptor with no file behind it
    }
});

// Node has no poll for a descriptor that another program left non-blocking:
// a short sleep between tries instead (Atomics.wait blocks the thread).
EM_JS(void, node_pause, (), { Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10); });

EM_JS(int, page_cursor_attribute, (), { return Module.page_console.cursor_attribute(); });

EM_JS(void, page_clear, (int attribute), { Module.page_console.clear(attribute); });

}  // namespace

namespace timbang {

namespace {

// Writes all of `bytes` to the descriptor `fd`.
int write_all(int fd, std::span<const char> bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(put));
        } else if (put < 0 && errno == EAGAIN) {
            node_pause();  // under Node; the page's screen is never full
        } else {
            return put < 0 ? errno : EIO;
        }
    }
    return 0;
}

}  // namespace

bool system_console::output_is_terminal() const noexcept {
    // On the page the standard streams are the screen itself.
    return screen_ || isatty(STDOUT_FILENO) != 0;
}

bool system_console::output_and_error_are_one_file() const noexcept {
    // On the page both streams are the screen, written at once: their texts
    // already stand in the order they were written.
    return !screen_ && node_same_file(STDOUT_FILENO, STDERR_FILENO) != 0;
}

int system_console::write_output(std::span<const char> bytes) noexcept { return write_all(STDOUT_FILENO, bytes); }

int system_console::write_error(std::span<const char> bytes) noexcept { return write_all(STDERR_FILENO, bytes); }

raw_block system_console::read_input(std::span<char> into) noexcept {
    if (page_has_screen() != 0) {
        return {static_cast<std::size_t>(page_read_line(into.data(), static_cast<int>(into.size()))), 0};
    }
    // No signal interrupts a read here. A closed input is no input.
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, into.data(), into.size());
        if (got >= 0) {
            return {static_cast<std::size_t>(got), 0};
        }
        if (errno != EAGAIN) {
            return {0, errno == EBADF ? 0 : errno};
        }
        node_pause();
    }
}

system_console::system_console() noexcept {
    if (page_has_screen() != 0) {
        screen_ = true;
        attribute_ = page_cursor_attribute();
    }
}

bool system_console::wait_for_key() noexcept {
    if (!screen_) {
        return false;
    }
    page_wait_for_key();
    return true;
}

void system_console::clear_screen() noexcept {
    if (screen_) {
        page_clear(attribute_);
    }
}

int system_console::end_run(exit_status status) noexcept { std::exit(code(status)); }

}  // namespace timbang
