// The console on Windows.
//
// The key wait reads input records from the console input (CONIN$); the clear
// fills the console's screen buffer (CONOUT$) through the console API. No
// escape sequence is written, so both work on every console host, and both
// work with the standard streams redirected.
#include "system_console.hpp"
#include "console_colours.hpp"
#include "input_mode_guard.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include <fcntl.h>
#include <io.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace timbang {

namespace {

// Whether the standard stream `fd` is a character device: the console (or NUL).
bool is_character_device(int fd) noexcept {
    return fd >= 0 && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_CHAR;
}

// The C library's error number for the write that just failed. A pipe whose
// reader has gone fails with ERROR_NO_DATA ("the pipe is being closed"),
// which the C runtime knows no number for and calls EINVAL; it is the
// broken pipe that POSIX reports, and is told so. The runtime keeps the
// system's own error in _doserrno.
int write_error_number() noexcept {
    const auto system_error = static_cast<DWORD>(_doserrno);
    if (system_error == ERROR_NO_DATA || system_error == ERROR_BROKEN_PIPE) {
        return EPIPE;
    }
    return errno != 0 ? errno : EIO;
}

// Writes all of `bytes` to `stream`, past the C library's buffer.
int write_all(std::FILE* stream, std::span<const char> bytes) noexcept {
    const int fd = _fileno(stream);
    if (fd < 0) {
        return EBADF;  // no stream at all
    }
    // Text mode makes each "\n" reach the output as CR LF, the Windows line
    // end. It is the runtime's default; set here so that no link option or
    // global _fmode can turn it into binary mode. A Windows handle has no
    // non-blocking mode to wait through.
    _setmode(fd, _O_TEXT);
    errno = 0;
    _doserrno = ERROR_SUCCESS;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::fflush(stream) != 0) {
        return write_error_number();
    }
    return 0;
}

}  // namespace

bool system_console::output_is_terminal() const noexcept { return is_character_device(_fileno(stdout)); }

int system_console::write_output(std::span<const char> bytes) noexcept { return write_all(stdout, bytes); }

int system_console::write_error(std::span<const char> bytes) noexcept { return write_all(stderr, bytes); }

// A pipe's reader is let run as the output is written: nothing to wait for.
void system_console::wait_for_output_reader() noexcept {}

// From the console a whole line once Enter is pressed. A broken pipe, a
// closed standard input or one open only for writing is the end of the
// input; any other failure is a read error, in the C library's error
// numbers.
raw_block system_console::read_input(std::span<char> into) noexcept {
    // Read from the handle itself, as raw bytes: the C runtime's text mode
    // would drop the carriage returns and stop at Ctrl-Z on its own, in its
    // own way, and text_input does both for every platform.
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool from_console = GetConsoleMode(in, &mode) != 0;
    for (;;) {
        DWORD got = 0;
        SetLastError(ERROR_SUCCESS);
        const bool read = ReadFile(in, into.data(), static_cast<DWORD>(into.size()), &got, nullptr) != 0;
        // Ctrl-C or Ctrl-Break while a line is typed aborts the console read
        // with nothing read, reported as a success or a failure depending on
        // the Windows version. That is no end of the input: the system's own
        // handling of the break is ending the process meanwhile, on a thread
        // of its own, before any verdict. Should a parent have told the
        // process to ignore Ctrl-C, the next read waits for the next line.
        const DWORD error = GetLastError();
        if (from_console && got == 0 && error == ERROR_OPERATION_ABORTED) {
            continue;
        }
        if (read) {
            return {got, 0};
        }
        // A broken pipe is a pipe's end, and a closed standard input no input;
        // so is one open only for writing (ERROR_ACCESS_DENIED), as on POSIX,
        // where nohup leaves it so: there is nothing it could ever give.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF || error == ERROR_INVALID_HANDLE ||
            error == ERROR_ACCESS_DENIED) {
            return {};
        }
        // Any other failure is a read error, told in the C library's words.
        return {0, EIO};
    }
}

namespace {

// CompareObjectHandles, of Windows 10 and later, looked up at run time so
// that the program still starts on older versions, where it is missing.
using compare_object_handles = BOOL(WINAPI*)(HANDLE, HANDLE);

compare_object_handles find_compare_object_handles() noexcept {
    const HMODULE kernelbase = GetModuleHandleW(L"kernelbase.dll");
    if (kernelbase == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<compare_object_handles>(
        reinterpret_cast<void*>(GetProcAddress(kernelbase, "CompareObjectHandles")));
}

}  // namespace

bool system_console::output_and_error_are_one_file() const noexcept {
    const int fd_a = _fileno(stdout);
    const int fd_b = _fileno(stderr);
    if (fd_a < 0 || fd_b < 0) {
        return false;
    }
    const auto handle_a = reinterpret_cast<HANDLE>(_get_osfhandle(fd_a));
    const auto handle_b = reinterpret_cast<HANDLE>(_get_osfhandle(fd_b));
    if (handle_a == INVALID_HANDLE_VALUE || handle_b == INVALID_HANDLE_VALUE) {
        return false;  // a closed stream
    }
    if (handle_a == handle_b) {
        return true;
    }
    // A file is one file when its volume and identifier are: 2>&1 gives the
    // same file a second handle.
    FILE_ID_INFO file_a{};
    FILE_ID_INFO file_b{};
    if (GetFileInformationByHandleEx(handle_a, FileIdInfo, &file_a, sizeof file_a) != 0 &&
        GetFileInformationByHandleEx(handle_b, FileIdInfo, &file_b, sizeof file_b) != 0) {
        return file_a.VolumeSerialNumber == file_b.VolumeSerialNumber &&
               std::memcmp(&file_a.FileId, &file_b.FileId, sizeof file_a.FileId) == 0;
    }
    // A pipe has no identifier on Windows: only the system can tell whether
    // two handles are one pipe. Without it, they are taken as two.
    const compare_object_handles compare = find_compare_object_handles();
    return compare != nullptr && compare(handle_a, handle_b) != 0;
}

namespace {

// Reads and drops the records waiting in the console input, and those that
// follow them closely. FlushConsoleInputBuffer would be enough on Windows,
// but wine's leaves keys already typed in place.
void drop_pending_input(HANDLE in) noexcept {
    // Records typed at once arrive within a few milliseconds of each other;
    // the limit keeps a key held down (its repeats) from holding up the run.
    constexpr DWORD quiet_ms = 50;
    constexpr ULONGLONG limit_ms = 1000;
    const ULONGLONG start = GetTickCount64();
    std::array<INPUT_RECORD, 64> records{};
    while (GetTickCount64() - start < limit_ms && WaitForSingleObject(in, quiet_ms) == WAIT_OBJECT_0) {
        DWORD got = 0;
        if (ReadConsoleInputW(in, records.data(), static_cast<DWORD>(records.size()), &got) == 0) {
            return;  // the console is gone: nothing is left to drop
        }
    }
}

// Keys that only change other keys, or toggle a lock. A PC keyboard reports
// no code for them either.
bool is_modifier(WORD virtual_key) noexcept {
    switch (virtual_key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return true;
    default:
        return false;
    }
}

// Waits for the press of one key that is not a modifier. Its release and
// any other records are passed over. False when no key came.
bool read_one_key(HANDLE in) noexcept {
    for (;;) {
        INPUT_RECORD record{};
        DWORD got = 0;
        if (ReadConsoleInputW(in, &record, 1, &got) == 0) {
            return false;  // the console is gone: no key will come
        }
        if (got == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0 &&
            !is_modifier(record.Event.KeyEvent.wVirtualKeyCode)) {
            return true;
        }
    }
}

HANDLE open_console(const wchar_t* name) noexcept {
    // Read and write on both: setting the input's mode needs write access,
    // reading the screen buffer's cells needs read access.
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

}  // namespace

system_console::system_console() noexcept {
    DWORD mode = 0;
    entry_typed_ = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
    // A console with no window (the process started with CREATE_NO_WINDOW,
    // as schedulers, services and CI runners start console programs hidden)
    // has no one at it: a key would never come, and there is no screen to
    // clear. Such a run ends as one with no console at all does. A
    // pseudoconsole (Windows Terminal, ssh) reports a window of its own.
    if (GetConsoleWindow() == nullptr) {
        return;
    }
    // The console itself, so that the wait and the clear work with the
    // standard input and output redirected. A process with no console (run
    // detached, or with its streams redirected under a service) opens neither.
    const HANDLE input = open_console(L"CONIN$");
    if (input == INVALID_HANDLE_VALUE) {
        return;
    }
    input_ = input;
    const HANDLE output = open_console(L"CONOUT$");
    if (output == INVALID_HANDLE_VALUE) {
        return;
    }
    output_ = output;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(output, &info) == 0) {
        return;
    }
    // The colours of the cell under the cursor, as they are now, before the
    // run writes anything. Should that cell be unreadable, the colours that
    // text is being written in are the next best.
    WORD cell = info.wAttributes;
    DWORD read = 0;
    if (ReadConsoleOutputAttribute(output, &cell, 1, info.dwCursorPosition, &read) == 0 || read != 1) {
        cell = info.wAttributes;
    }
    blank_ = blank_attribute(cell);
    can_clear_ = true;
}

system_console::~system_console() {
    for (void* const h : {input_, output_}) {
        if (h != nullptr) {
            CloseHandle(h);
        }
    }
}

bool system_console::entry_is_typed() const noexcept { return entry_typed_; }

// Typed at the console, the entry is read in the entry's mode (a line, echoed
// and editable, that Enter ends), under its guard.
void system_console::begin_entry() noexcept {
    // The console input the entry is read from: the standard input, which
    // need not be the console input that the key wait opens.
    if (entry_typed_) {
        entry_guard_.emplace(GetStdHandle(STD_INPUT_HANDLE), windows::entry_mode);
    }
}

void system_console::end_entry() noexcept { entry_guard_.reset(); }

bool system_console::has_terminal() const noexcept { return input_ != nullptr; }

bool system_console::wait_for_key() noexcept {
    if (input_ == nullptr) {
        return false;
    }
    const HANDLE in = input_;
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode) == 0) {
        return false;  // not a console input after all: there is no key to wait for
    }
    // Should the mode not take, the wait still reads keys without echo, since
    // input records come past line editing; only Ctrl-C then stays a break.
    const windows::input_mode_guard guard(in, windows::key_mode);
    // Only a fresh key counts: not the release of Enter, nor keys typed ahead.
    drop_pending_input(in);
    const bool key_read = read_one_key(in);
    // The key's release, and whatever came with it, stay out of the command
    // prompt.
    drop_pending_input(in);
    return key_read;
}

void system_console::clear_screen() noexcept {
    if (!can_clear_) {
        return;
    }
    const HANDLE out = output_;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(out, &info) == 0) {
        return;  // the console is gone: there is no screen left to clear
    }
    // The whole buffer, as cls clears it, not only the window: nothing of the
    // run is left to scroll back to. Taken now, since the user may have
    // resized the console during the run.
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    constexpr COORD top_left{0, 0};
    DWORD done = 0;
    if (FillConsoleOutputCharacterW(out, L' ', cells, top_left, &done) == 0 ||
        FillConsoleOutputAttribute(out, blank_, cells, top_left, &done) == 0) {
        return;  // the console is gone
    }
    // The window to the top of the buffer, its size kept, so that the top-left
    // corner of the buffer is that of the screen. Should it not move, putting
    // the cursor there scrolls the window to it anyway.
    SMALL_RECT window = info.srWindow;
    window.Bottom = static_cast<SHORT>(window.Bottom - window.Top);
    window.Right = static_cast<SHORT>(window.Right - window.Left);
    window.Top = 0;
    window.Left = 0;
    SetConsoleWindowInfo(out, TRUE, &window);
    // Nothing is left to do if this fails: the screen is blank either way.
    SetConsoleCursorPosition(out, top_left);
}

int system_console::end_run(exit_status status) noexcept { return code(status); }

}  // namespace timbang
