// The program's own console on POSIX systems: the process's standard streams
// (standard_streams.cpp) and the controlling terminal the user sits at
// (system_console.cpp), in the modes of terminal_mode.hpp, each held under
// the guard of terminal_guard.hpp.
#pragma once

#include "byte_source.hpp"
#include "console.hpp"
#include "exit_status.hpp"
#include "terminal_guard.hpp"

#include <optional>
#include <span>

namespace timbang {

class system_console final : public console {
public:
    // Opens the controlling terminal, for the key wait and the clear, before
    // anything is shown.
    system_console() noexcept;
    ~system_console();
    system_console(const system_console&) = delete;
    system_console& operator=(const system_console&) = delete;

    bool output_is_terminal() const noexcept override;
    bool output_and_error_are_one_file() const noexcept override;
    int write_output(std::span<const char> bytes) noexcept override;
    int write_error(std::span<const char> bytes) noexcept override;

    bool entry_is_typed() const noexcept override { return entry_typed_; }
    // Typed at a terminal, the entry is read in the entry's mode (a line,
    // echoed and editable, that Enter ends), under its guard.
    void begin_entry() noexcept override;
    void end_entry() noexcept override;
    bool has_terminal() const noexcept override { return tty_ >= 0; }
    [[nodiscard]] bool wait_for_key() noexcept override;
    void clear_screen() noexcept override;

    // The next raw bytes of the standard input, as the system hands them over
    // (a whole line from a terminal), at most into.size(). Nothing to read yet
    // is waited for, however the descriptor or the terminal was left
    // (non-blocking; non-canonical with a MIN of 0). A closed standard input,
    // or one open only for writing (as nohup leaves it), is the end of the
    // input; any other failure is a read error. From a terminal, the markers
    // of a bracketed paste are dropped (paste_markers.hpp); in the background
    // of it, the run stops until it is brought to the foreground, as any
    // reader there does (terminal_guard.hpp). A terminal that goes away
    // ends the run as its hangup does, by SIGHUP; with SIGHUP ignored, it is
    // the end of the input.
    static raw_block read_input(std::span<char> into) noexcept;

    // What main returns, once the console is gone: the status itself.
    static int end_run(exit_status status) noexcept { return code(status); }

private:
    int tty_ = -1;  // the controlling terminal; -1: none
    bool owns_tty_ = false;  // opened for the console, not a standard stream
    bool entry_typed_ = false;
    bool can_clear_ = false;
    std::optional<posix::terminal_guard> entry_guard_;  // while the entry is typed
};

}  // namespace timbang
