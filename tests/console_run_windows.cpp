// Starts a program the way another Windows program would: in a console left
// in an input mode of its choosing, with creation flags and standard handles
// of its choosing, and types into the console as a user would. The Windows
// suite under wine runs timbang.exe through it (wine_terminal.bats).
//
//   console_run [option...] -- PROGRAM [ARGUMENT...]
//
//   --mode HEX          the console input's mode, set before the start
//   --no-window         CREATE_NO_WINDOW: a console that no one sees
//   --detached          DETACHED_PROCESS: no console at all
//   --stdin FILE        the standard input, read from FILE
//   --stdin-write-only FILE  the standard input, a handle to FILE open only
//                       for writing
//   --stdout FILE, --stderr FILE  the standard output or error, to FILE
//   --stdout-reader-gone  the standard output, a pipe whose reader is closed
//   --type-after TEXT KEYS  once the screen shows TEXT, types KEYS into the
//                       console input: \b is Backspace, \r Enter, \c Ctrl-C
//   --timeout SECONDS   ends the program after so long (default 60)
//   --report FILE       where the outcome goes, once the program has ended:
//                       "status HEX mode HEX", or "status timeout ..."
//
// A standard handle not given is the one this program has. Its own exit
// status is 0 once the report is written, 2 on a failure of its own.
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The program started, once it is: a failure of this one ends it too, so
// that nothing is left running.
HANDLE started_process = nullptr;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "console_run: %s (error %lu)\n", what, GetLastError());
    if (started_process != nullptr) {
        TerminateProcess(started_process, 1);
        WaitForSingleObject(started_process, INFINITE);
    }
    std::exit(2);
}

struct options {
    bool set_mode = false;
    DWORD mode = 0;
    DWORD flags = 0;
    std::wstring stdin_file;
    bool stdin_write_only = false;
    std::wstring stdout_file;
    bool stdout_reader_gone = false;
    std::wstring stderr_file;
    std::wstring type_after;
    std::wstring keys;
    DWORD timeout_ms = 60'000;
    std::wstring report;
    std::wstring command_line;
};

// One argument of a command line, quoted as CommandLineToArgvW reads it.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

options read_options(int argc, wchar_t** argv) {
    options o;
    int i = 1;
    const auto next = [&]() -> std::wstring {
        if (i + 1 >= argc) {
            fail("an option lacks its value");
        }
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (a == L"--") {
            ++i;
            break;
        }
        if (a == L"--mode") {
            o.set_mode = true;
            o.mode = static_cast<DWORD>(std::wcstoul(next().c_str(), nullptr, 16));
        } else if (a == L"--no-window") {
            o.flags |= CREATE_NO_WINDOW;
        } else if (a == L"--detached") {
            o.flags |= DETACHED_PROCESS;
        } else if (a == L"--stdin") {
            o.stdin_file = next();
        } else if (a == L"--stdin-write-only") {
            o.stdin_file = next();
            o.stdin_write_only = true;
        } else if (a == L"--stdout") {
            o.stdout_file = next();
        } else if (a == L"--stdout-reader-gone") {
            o.stdout_reader_gone = true;
        } else if (a == L"--stderr") {
            o.stderr_file = next();
        } else if (a == L"--type-after") {
            o.type_after = next();
            o.keys = next();
        } else if (a == L"--timeout") {
            o.timeout_ms = static_cast<DWORD>(std::wcstoul(next().c_str(), nullptr, 10) * 1000);
        } else if (a == L"--report") {
            o.report = next();
        } else {
            fail("unknown option");
        }
    }
    if (i >= argc || o.report.empty()) {
        fail("usage: console_run [option...] --report FILE -- PROGRAM [ARGUMENT...]");
    }
    for (; i < argc; ++i) {
        o.command_line += quoted(argv[i]);
        o.command_line += i + 1 < argc ? L" " : L"";
    }
    return o;
}

HANDLE open_file(const std::wstring& name, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE h = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, disposition,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fail("cannot open a file for a standard handle");
    }
    return h;
}

HANDLE open_console(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

// Whether the console's screen buffer shows `text` anywhere.
bool screen_shows(HANDLE screen, const std::wstring& text) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen, &info) == 0) {
        fail("cannot read the screen buffer");
    }
    for (SHORT row = 0; row < info.dwSize.Y; ++row) {
        std::vector<wchar_t> cells(static_cast<std::size_t>(info.dwSize.X));
        DWORD read = 0;
        if (ReadConsoleOutputCharacterW(screen, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, row}, &read) ==
            0) {
            fail("cannot read the screen buffer");
        }
        if (std::wstring(cells.data(), read).find(text) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

// The press and the release of one key, as the keyboard gives them.
void add_key(std::vector<INPUT_RECORD>& records, wchar_t character, WORD virtual_key, DWORD control) {
    for (const BOOL down : {TRUE, FALSE}) {
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent.bKeyDown = down;
        r.Event.KeyEvent.wRepeatCount = 1;
        r.Event.KeyEvent.wVirtualKeyCode = virtual_key;
        r.Event.KeyEvent.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
        r.Event.KeyEvent.uChar.UnicodeChar = character;
        r.Event.KeyEvent.dwControlKeyState = control;
        records.push_back(r);
    }
}

void type_keys(HANDLE input, const std::wstring& keys) {
    std::vector<INPUT_RECORD> records;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == L'\\' && k + 1 < keys.size()) {
            switch (keys[++k]) {
            case L'b':
                add_key(records, L'\b', VK_BACK, 0);
                continue;
            case L'r':
                add_key(records, L'\r', VK_RETURN, 0);
                continue;
            case L'c':
                add_key(records, 3, 'C', LEFT_CTRL_PRESSED);
                continue;
            default:
                fail("unknown key in --type-after");
            }
        }
        const SHORT scan = VkKeyScanW(keys[k]);
        add_key(records, keys[k], static_cast<WORD>(scan & 0xff), (scan & 0x100) != 0 ? SHIFT_PRESSED : 0);
    }
    // One key at a time, as typed: a console reads a record at a time too.
    for (const INPUT_RECORD& r : records) {
        DWORD written = 0;
        if (WriteConsoleInputW(input, &r, 1, &written) == 0 || written != 1) {
            fail("cannot type into the console input");
        }
    }
}

// Ctrl-C typed into the console reaches every process attached to it, this
// one included: it lives on to report. The handler, unlike the flag that
// SetConsoleCtrlHandler(nullptr, TRUE) sets, is not inherited.
BOOL WINAPI outlive_breaks(DWORD) { return TRUE; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    options o = read_options(argc, argv);
    SetConsoleCtrlHandler(outlive_breaks, TRUE);

    const HANDLE input = open_console(L"CONIN$");
    if (o.set_mode) {
        if (input == INVALID_HANDLE_VALUE || SetConsoleMode(input, o.mode) == 0) {
            fail("cannot set the console input's mode");
        }
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // This program's own standard handles are passed on as they are; the
    // files and the pipe are made inheritable.
    if (!o.stdin_file.empty()) {
        startup.hStdInput = o.stdin_write_only ? open_file(o.stdin_file, GENERIC_WRITE, OPEN_ALWAYS)
                                               : open_file(o.stdin_file, GENERIC_READ, OPEN_EXISTING);
    }
    if (!o.stdout_file.empty()) {
        startup.hStdOutput = open_file(o.stdout_file, GENERIC_WRITE, CREATE_ALWAYS);
    }
    if (o.stdout_reader_gone) {
        HANDLE reader = nullptr;
        HANDLE writer = nullptr;
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        if (CreatePipe(&reader, &writer, &inherited, 0) == 0) {
            fail("cannot make a pipe");
        }
        CloseHandle(reader);
        startup.hStdOutput = writer;
    }
    if (!o.stderr_file.empty()) {
        startup.hStdError = open_file(o.stderr_file, GENERIC_WRITE, CREATE_ALWAYS);
    }

    PROCESS_INFORMATION started{};
    if (CreateProcessW(nullptr, o.command_line.data(), nullptr, nullptr, TRUE, o.flags, nullptr, nullptr, &startup,
                       &started) == 0) {
        fail("cannot start the program");
    }
    CloseHandle(started.hThread);
    started_process = started.hProcess;

    const ULONGLONG deadline = GetTickCount64() + o.timeout_ms;
    bool timed_out = false;
    if (!o.type_after.empty()) {
        const HANDLE screen = open_console(L"CONOUT$");
        if (input == INVALID_HANDLE_VALUE || screen == INVALID_HANDLE_VALUE) {
            fail("no console to type into");
        }
        while (!screen_shows(screen, o.type_after)) {
            if (GetTickCount64() >= deadline || WaitForSingleObject(started.hProcess, 50) == WAIT_OBJECT_0) {
                fail("the screen never showed the text to type after");
            }
        }
        type_keys(input, o.keys);
    }
    const ULONGLONG now = GetTickCount64();
    if (WaitForSingleObject(started.hProcess, now < deadline ? static_cast<DWORD>(deadline - now) : 0) !=
        WAIT_OBJECT_0) {
        timed_out = true;
        TerminateProcess(started.hProcess, 1);
        WaitForSingleObject(started.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    DWORD mode = 0;
    const bool mode_read = input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode) != 0;

    const HANDLE report = open_file(o.report, GENERIC_WRITE, CREATE_ALWAYS);
    char text[64];
    char status_text[16] = "timeout";
    char mode_text[16] = "none";
    if (!timed_out) {
        std::snprintf(status_text, sizeof status_text, "%lx", status);
    }
    if (mode_read) {
        std::snprintf(mode_text, sizeof mode_text, "%lx", mode);
    }
    const int size = std::snprintf(text, sizeof text, "status %s mode %s\n", status_text, mode_text);
    DWORD written = 0;
    if (WriteFile(report, text, static_cast<DWORD>(size), &written, nullptr) == 0) {
        fail("cannot write the report");
    }
    return 0;
}
