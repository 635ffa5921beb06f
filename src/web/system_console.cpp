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
#include <new>

#include <emscripten.h>
#include <unistd.h>

namespace {

EM_JS(int, page_has_screen, (), { return Module.page_console ? 1 : 0; });

// The two pauses (Asyncify.handleSleep; see ASYNCIFY_IMPORTS in
// cmake/web.cmake). The run goes on inside wake_up: after the key wait it goes
// on to its end, end_run's exit, which stops it by throwing ExitStatus. That is the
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

bool is_terminal(std::FILE* stream) noexcept {
    // On the page the standard streams are the screen itself.
    return page_has_screen() != 0 || isatty(fileno(stream)) != 0;
}

int write_all(std::FILE* stream, std::span<const char> bytes) noexcept {
    const int fd = fileno(stream);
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

raw_block read_standard_input(std::span<char> into) noexcept {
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

bool same_file(std::FILE* a, std::FILE* b) noexcept {
    // On the page both streams are the screen, written at once: their texts
    // already stand in the order they were written.
    if (page_has_screen() != 0) {
        return false;
    }
    const int fd_a = fileno(a);
    const int fd_b = fileno(b);
    if (fd_a < 0 || fd_b < 0) {
        return false;  // a closed stream
    }
    return node_same_file(fd_a, fd_b) != 0;
}

struct system_console::state {
    bool screen = false;
    int attribute = 0x07;  // of the cell under the cursor when the run began
};

system_console::system_console() noexcept : state_(new (std::nothrow) state) {
    if (state_ && page_has_screen() != 0) {
        state_->screen = true;
        state_->attribute = page_cursor_attribute();
    }
}

system_console::~system_console() = default;

bool system_console::entry_is_typed() const noexcept { return state_ && state_->screen; }

bool system_console::has_terminal() const noexcept { return state_ && state_->screen; }

void system_console::wait_for_key() noexcept {
    if (state_ && state_->screen) {
        page_wait_for_key();
    }
}

void system_console::clear_screen() noexcept {
    if (state_ && state_->screen) {
        page_clear(state_->attribute);
    }
}

// What main returns after a pause reaches no one: Emscripten's exit ends the
// run instead, and hands the page (onExit), or Node, the status. Reached
// only once every object of the run is gone.
int end_run(exit_status status) noexcept { std::exit(code(status)); }

}  // namespace timbang
