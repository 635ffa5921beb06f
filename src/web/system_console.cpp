// The console of the web page: the PC text screen that the page draws (see
// web/screen.js and web/keyboard.js), reached through the page's console
// (web/page_console.js), whose functions the program imports (answered by
// web/program_imports.js). The two blocking steps, the read of the entry and
// the key wait, pause the run with Asyncify until the page has the line or
// the key, so that the dialogue stays one straight sequence.
//
// Built for Node instead (the tests), there is no page: the standard streams
// are the process's own, and the wait and the clear do nothing, as on a POSIX
// system with no terminal.
#include "system_console.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

// What the program asks of its host, imported from it: on the page, the
// page's console (web/program_imports.js: the two pauses, the cursor's
// colours, the clear); under Node, src/web/node_console.js, which also
// answers what the C library cannot see there.
#define TIMBANG_IMPORT(name) __attribute__((import_module("env"), import_name(#name)))
extern "C" {
TIMBANG_IMPORT(page_has_screen) int page_has_screen();
TIMBANG_IMPORT(page_read_line) int page_read_line(char* into, int size);  // pauses: the next part of the typed line
TIMBANG_IMPORT(page_wait_for_key) void page_wait_for_key();                // pauses: until a key, or a tap
TIMBANG_IMPORT(page_cursor_attribute) int page_cursor_attribute();
TIMBANG_IMPORT(page_clear) void page_clear(int attribute);
TIMBANG_IMPORT(host_same_file) int host_same_file(int fd_a, int fd_b);
TIMBANG_IMPORT(host_pause) void host_pause();
}
#undef TIMBANG_IMPORT

namespace timbang {

namespace {

// Writes all of `bytes` to the descriptor `fd`.
int write_all(int fd, std::span<const char> bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(put));
        } else if (put < 0 && errno == EAGAIN) {
            host_pause();  // under Node; the page's screen is never full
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
    return !screen_ && host_same_file(STDOUT_FILENO, STDERR_FILENO) != 0;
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
        host_pause();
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
