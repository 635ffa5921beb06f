// The program's own console: the process's standard streams, the standard
// input's raw reads and the terminal the user sits at, declared once for
// every platform. Each platform's folder (src/posix, src/windows, src/web,
// src/dos), which CMake puts on the program's include path, gives the state
// it keeps, console_state.hpp, and the definitions of the members below.
// What each member promises is console.hpp's and byte_source.hpp's.
#pragma once

#include "byte_source.hpp"
#include "console.hpp"
#include "console_state.hpp"
#include "exit_status.hpp"

#include <span>

namespace timbang {

class system_console final : public console, public raw_input, private console_state {
public:
    // Notes the terminal's state as the run found it, for the key wait and
    // the clear, and what the standard streams are, before anything is shown.
    system_console() noexcept;
    // Puts back what the console changed, and lets go of what it opened.
    ~system_console();
    system_console(const system_console&) = delete;
    system_console& operator=(const system_console&) = delete;

    bool output_is_terminal() const noexcept override;
    bool output_and_error_are_one_file() const noexcept override;
    int write_output(std::span<const char> bytes) noexcept override;
    int write_error(std::span<const char> bytes) noexcept override;
    void wait_for_output_reader() noexcept override;

    bool entry_is_typed() const noexcept override;
    void begin_entry() noexcept override;
    void end_entry() noexcept override;
    bool has_terminal() const noexcept override;
    [[nodiscard]] bool wait_for_key() noexcept override;
    void clear_screen() noexcept override;

    // The next raw bytes of the standard input, as the system hands them over
    // (at a terminal, one edited line once Enter ends it), at most
    // into.size(). A closed standard input is the end of the input; a failed
    // read is a read error, with the system's error number.
    raw_block read_input(std::span<char> into) noexcept override;

    // What main returns, once the console is gone: the status, which the
    // platform hands on as the run's exit status.
    static int end_run(exit_status status) noexcept;
};

}  // namespace timbang
