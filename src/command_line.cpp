/*
 * Scans the arguments for a fixed text to answer with, then sends it through an output over the
 * caller's console, where finish() decides the exit status; with no match nothing is written.
 */
#include "command_line.hpp"

#include "output.hpp"

#include <string_view>

namespace {

// The build gives the version from project(): one place to change it.
constexpr std::string_view version_text =
    "timbang " TIMBANG_VERSION "\n"
    "Lesen MIT: Copyright (c) 2026 the timbang authors\n";

// The exit statuses are spelled out by hand, so a change to their numbers must be repeated here.
constexpr std::string_view help_text =
    "Penggunaan: timbang\n"
    "Menimbang berat anda: timbang meminta berat anda, membaca satu nombor dan\n"
    "memberi satu daripada empat keputusan, lalu menunggu satu kekunci dan\n"
    "mengosongkan skrin. Ia tidak menerima argumen; selain --help dan --version,\n"
    "argumen diabaikan. Panduan penuh: man timbang. Status keluar: 0 jika\n"
    "keputusan diberi, 1 jika tiada berat yang sah, 2 jika output standard gagal\n"
    "ditulis, 3 jika input standard gagal dibaca.\n";

}  // namespace

namespace timbang {

std::optional<exit_status> answer_command_line(int argc, const char* const* argv, console& console) {
    std::string_view answer;
    // Stops once an answer is set: for `timbang x --help --version`, i = 2 picks the help and
    // --version is never compared.
    for (int i = 1; i < argc && answer.empty(); ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            answer = version_text;
        } else if (argument == "--help") {
            answer = help_text;
        }
    }
    // Both texts are non-empty, so empty means no argument matched.
    if (answer.empty()) {
        return std::nullopt;
    }
    output out(console);
    out.put(answer);
    if (!out.finish()) {
        out.report_failure();
        return exit_status::output_failed;
    }
    return exit_status::success;
}

}  // namespace timbang
