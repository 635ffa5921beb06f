// The program's own console on Windows: the process's standard streams and
// the console window the user sits at.
#pragma once

#include "byte_source.hpp"
#include "console.hpp"
#include "exit_status.hpp"
#include "input_mode_guard.hpp"

#include <optional>
#include <span>

namespace timbang {

class system_console final : public console {
public:
    // Opens the console's input and screen buffer, for the key wait and the
    // clear, and notes the colours under the cursor before anything is shown.
    system_console() noexcept;
    ~system_console();
    system_console(const system_console&) = delete;
    system_console& operator=(const system_console&) = delete;

    bool output_is_terminal() const noexcept override;
    bool output_and_error_are_one_file() const noexcept override;
    int write_output(std::span<const char> bytes) noexcept override;
    int write_error(std::span<const char> bytes) noexcept override;

    bool entry_is_typed() const noexcept override { return entry_typed_; }
    // Typed at the console, the entry is read in the entry's mode (a line,
    // echoed and editable, that Enter ends), under its guard.
    void begin_entry() noexcept override;
    void end_entry() noexcept override;
    bool has_terminal() const noexcept override { return input_ != nullptr; }
    [[nodiscard]] bool wait_for_key() noexcept override;
    void clear_screen() noexcept override;

    // The next raw bytes of the standard input's handle, at most into.size():
    // from the console a whole line once Enter is pressed. A broken pipe, a
    // closed standard input or one open only for writing is the end of the
    // input; any other failure is a read error, in the C library's error
    // numbers.
    static raw_block read_input(std::span<char> into) noexcept;

    // What main returns, once the console is gone: the status itself.
    static int end_run(exit_status status) noexcept { return code(status); }

private:
    // The console's handles (HANDLE, kept out of this header with the rest of
    // the system's types); null: no console.
    void* input_ = nullptr;
    void* output_ = nullptr;
    bool entry_typed_ = false;     // the standard input is the console
    unsigned short blank_ = 0;     // the attribute the clear fills every cell with
    bool can_clear_ = false;
    std::optional<windows::input_mode_guard> entry_guard_;  // while the entry is typed
};

}  // namespace timbang
