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

#include <unistd.h>

// The console's JavaScript half, in src/web/system_console.js: on the page,
// the page's console (the two pauses, the cursor's colours, the clear); under
// Node, what the C library cannot see there.
extern "C" {
int page_has_screen();
int page_read_line(char* into, int size);  // pauses: the next part of the typed line
void page_wait_for_key();                  // pauses: until a key, or a tap
int page_cursor_attribute();
void page_clear(int attribute);
int node_same_file(int fd_a, int fd_b);
void node_pause();
}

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
