// The program's own console: the process's standard streams and the
// terminal the user sits at. Its streams' side is the same everywhere
// (system_console.cpp); what each platform does is in its own file
// (console_posix.cpp, console_windows.cpp, console_web.cpp), which defines
// the terminal's side and the stream operations below.
#pragma once

#include "console.hpp"
#include "exit_status.hpp"
#include "text_input.hpp"

#include <cstdio>
#include <memory>
#include <span>

namespace timbang {

class system_console final : public console {
public:
    // Notes what the clear needs before anything is shown.
    system_console() noexcept;
    ~system_console();
    system_console(const system_console&) = delete;
    system_console& operator=(const system_console&) = delete;

    bool output_is_terminal() const noexcept override;
    bool output_and_error_are_one_file() const noexcept override;
    int write_output(std::span<const char> bytes) noexcept override;
    int write_error(std::span<const char> bytes) noexcept override;

    bool entry_is_typed() const noexcept override;
    bool has_terminal() const noexcept override;
    void wait_for_key() noexcept override;
    void clear_screen() noexcept override;

private:
    struct state;
    std::unique_ptr<state> state_;
};

// The next raw bytes of the standard input, as the system hands them over (a
// whole line from a terminal), at most into.size(). Nothing to read yet is
// waited for, however the descriptor or the terminal was left (non-blocking;
// non-canonical with a MIN of 0). A closed standard input, or one open only
// for writing (as nohup leaves it), is the end of the input; any other
// failure is a read error. A terminal that goes away ends the run as its
// hangup does, by SIGHUP; with SIGHUP ignored, it is the end of the input.
raw_block read_standard_input(std::span<char> into) noexcept;

// What main returns, once everything of the run is gone: the status the
// process ends with. On the web page the run has paused for input, after
// which what main returns reaches no one: there it ends the run itself.
int end_run(exit_status status) noexcept;

// The platform's operations on a standard stream, for system_console.cpp.
// Whether `stream` shows each text as it is written.
bool is_terminal(std::FILE* stream) noexcept;
// Writes all of `bytes` to `stream`, past any buffer of the C library's, as
// console::write_output says.
int write_all(std::FILE* stream, std::span<const char> bytes) noexcept;
// Whether the two streams write to one file, as
// console::output_and_error_are_one_file says.
bool same_file(std::FILE* a, std::FILE* b) noexcept;

}  // namespace timbang
