// The console of the web program, timbang.wasm, a WASI command. Its host
// gives it two things, imported from it: the page's console (the `env`
// imports below, declared here once, answered by page/program_imports.js),
// the PC text screen that the page draws and its keyboard, for the entry,
// the key wait and the clear; and the standard streams, through WASI's calls.
// On the page both streams are the screen. Run by Node's WASI instead (the
// whole-run suites), they are the process's own, and the page's console
// answers that there is no screen: the wait and the clear do nothing, as on
// a POSIX system with no terminal.
//
// The two blocking steps on the page, the read of the entry and the key
// wait, pause the run with Asyncify until the page has the line or the key,
// so that the dialogue stays one straight sequence.
#include "system_console.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>
#include <wasi/api.h>

#define TIMBANG_IMPORT(name) __attribute__((import_module("env"), import_name(#name)))
extern "C" {
TIMBANG_IMPORT(page_has_screen) int page_has_screen();
TIMBANG_IMPORT(page_read_line) int page_read_line(char* into, int size);  // pauses: the next part of the typed line
TIMBANG_IMPORT(page_wait_for_key) void page_wait_for_key();               // pauses: until a key, or a tap
TIMBANG_IMPORT(page_cursor_attribute) int page_cursor_attribute();
TIMBANG_IMPORT(page_clear) void page_clear(int attribute);
}
#undef TIMBANG_IMPORT

namespace timbang {

namespace {

// Waits until the descriptor `fd`, which another program left non-blocking,
// can be read (`event` __WASI_EVENTTYPE_FD_READ) or written
// (__WASI_EVENTTYPE_FD_WRITE), or has failed: the next call tells which. Not
// reached on the page, whose screen takes every write at once.
void wait_until_ready(int fd, __wasi_eventtype_t event) noexcept {
    __wasi_subscription_t ready{};
    ready.type = event;
    ready.u.fd_readwrite.file_descriptor = static_cast<__wasi_fd_t>(fd);
    __wasi_event_t happened{};
    __wasi_size_t count = 0;
    // A wait that fails is over: the call that follows tells why.
    static_cast<void>(__wasi_poll_oneoff(&ready, &happened, 1, &count));
}

// Writes all of `bytes` to the descriptor `fd`.
int write_all(int fd, std::span<const char> bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(put));
        } else if (put < 0 && errno == EAGAIN) {
            wait_until_ready(fd, __WASI_EVENTTYPE_FD_WRITE);
        } else {
            return put < 0 ? errno : EIO;
        }
    }
    return 0;
}

// The file behind the descriptor `fd`; false when there is none. WASI's own
// call: the C library here has no fstat.
bool file_of(int fd, __wasi_filestat_t& file) noexcept {
    return __wasi_fd_filestat_get(static_cast<__wasi_fd_t>(fd), &file) == __WASI_ERRNO_SUCCESS;
}

}  // namespace

bool system_console::output_is_terminal() const noexcept {
    // On the page the standard streams are the screen itself.
    return screen_ || isatty(STDOUT_FILENO) != 0;
}

bool system_console::output_and_error_are_one_file() const noexcept {
    // On the page both streams are the screen, written at once: their texts
    // already stand in the order they were written.
    if (screen_) {
        return false;
    }
    __wasi_filestat_t output{};
    __wasi_filestat_t error{};
    return file_of(STDOUT_FILENO, output) && file_of(STDERR_FILENO, error) && output.dev == error.dev &&
           output.ino == error.ino;
}

int system_console::write_output(std::span<const char> bytes) noexcept { return write_all(STDOUT_FILENO, bytes); }

int system_console::write_error(std::span<const char> bytes) noexcept { return write_all(STDERR_FILENO, bytes); }

// The page's screen shows each write as it is made, and Node's WASI hands
// each over as it comes: no reader to wait for.
void system_console::wait_for_output_reader() noexcept {}

// On the page, the typed line once Enter ends it, at most into.size() of it
// at a time; with no page, the next bytes of the standard input.
raw_block system_console::read_input(std::span<char> into) noexcept {
    if (screen_) {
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
        wait_until_ready(STDIN_FILENO, __WASI_EVENTTYPE_FD_READ);
    }
}

system_console::system_console() noexcept {
    if (page_has_screen() != 0) {
        screen_ = true;
        attribute_ = page_cursor_attribute();
    }
}

system_console::~system_console() = default;

bool system_console::entry_is_typed() const noexcept { return screen_; }
// The page's keyboard types the line and echoes it, and hands it over at
// Enter, as a PC's console does.
void system_console::begin_entry() noexcept {}
void system_console::end_entry() noexcept {}

bool system_console::has_terminal() const noexcept { return screen_; }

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

// What main returns after a pause reaches no one: the C library's exit ends
// the run instead, and its proc_exit hands the page's runtime
// (page/program_run.js, then onExit), or Node's WASI, the status. Reached only
// once every object of the run is gone.
int system_console::end_run(exit_status status) noexcept { std::exit(code(status)); }

}  // namespace timbang
