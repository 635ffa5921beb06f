// A console with no terminal behind it, so that the dialogue runs inside the
// fuzzer: the standard output and error are strings, there is no key to
// wait for and so no screen to clear.
#pragma once

#include "console.hpp"

#include <span>
#include <string>

namespace timbang::fuzzing {

class null_console final : public console {
public:
    bool output_is_terminal() const noexcept override { return false; }
    bool output_and_error_are_one_file() const noexcept override { return false; }
    int write_output(std::span<const char> bytes) noexcept override { return append(out, bytes); }
    int write_error(std::span<const char> bytes) noexcept override { return append(err, bytes); }

    bool entry_is_typed() const noexcept override { return false; }
    bool has_terminal() const noexcept override { return false; }
    bool wait_for_key() noexcept override { return false; }
    void clear_screen() noexcept override {}

    std::string out;  // what was written to the standard output
    std::string err;  // and to the standard error

private:
    // A string that cannot grow ends the fuzzer (std::terminate), which
    // reports it as a crash: the run's output is never silently cut.
    static int append(std::string& to, std::span<const char> bytes) noexcept {
        to.append(bytes.data(), bytes.size());
        return 0;
    }
};

}  // namespace timbang::fuzzing
