// The program's own console on the web: the page's text screen and keyboard;
// run by Node's WASI instead, the process's standard streams with no
// terminal.
#pragma once

#include "byte_source.hpp"
#include "console.hpp"
#include "exit_status.hpp"

#include <span>

namespace timbang {

class system_console final : public console {
public:
    // Notes the colours under the page's cursor, for the clear.
    system_console() noexcept;
    system_console(const system_console&) = delete;
    system_console& operator=(const system_console&) = delete;

    bool output_is_terminal() const noexcept override;
    bool output_and_error_are_one_file() const noexcept override;
    int write_output(std::span<const char> bytes) noexcept override;
    int write_error(std::span<const char> bytes) noexcept override;

    bool entry_is_typed() const noexcept override { return screen_; }
    bool has_terminal() const noexcept override { return screen_; }
    [[nodiscard]] bool wait_for_key() noexcept override;
    void clear_screen() noexcept override;

    // On the page, the typed line once Enter ends it, at most into.size() of
    // it at a time; with no page, the next bytes of the standard input.
    static raw_block read_input(std::span<char> into) noexcept;

    // What main returns after a pause reaches no one: the C library's exit
    // ends the run instead, and its proc_exit hands the page's runtime
    // (web/program_run.js, then onExit), or Node's WASI, the status.
    // Reached only once every object of the run is gone.
    static int end_run(exit_status status) noexcept;

private:
    bool screen_ = false;   // the page's screen is there (not under Node's WASI)
    int attribute_ = 0x07;  // of the cell under the cursor when the run began
};

}  // namespace timbang
