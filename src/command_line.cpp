#include "command_line.hpp"

#include "output.hpp"

#include <cstddef>
#include <string_view>

namespace {

using timbang::command_line_convention;

// The build gives the version from project() and the copyright line from
// LICENSE: one place to change each.
constexpr std::string_view version_text = "timbang " TIMBANG_VERSION
                                          "\n"
                                          "Lesen MIT: " TIMBANG_COPYRIGHT "\n";

// The help is one paragraph for an 80-column screen. Its sentence on the
// arguments and the name of the guide are the platform's; the lines around
// them are the same everywhere.
constexpr std::string_view help_opening =
    "Penggunaan: timbang\n"
    "Menimbang berat anda: timbang meminta berat anda, membaca satu nombor dan\n"
    "memberi satu daripada empat keputusan, lalu menunggu satu kekunci dan\n"
    "mengosongkan skrin. Di terminal, berat ditaip pada satu baris yang\n"
    "dipaparkan dan boleh disunting, dan Enter menamatkannya; baki baris itu\n"
    "diabaikan, dan hanya kekunci yang ditekan selepas itu menamatkan penantian.\n";
constexpr std::string_view help_guide = "Panduan penuh: ";
constexpr std::string_view help_closing =
    ". Status keluar: 0 jika keputusan diberi, 1 jika\n"
    "tiada berat yang sah, 2 jika output standard gagal ditulis (tanpa\n"
    "menunggu), 3 jika input standard gagal dibaca.\n";

struct platform_texts {
    bool pc_options;  // /? answers too, and options are taken in any case
    std::string_view arguments;
    std::string_view guide;
};

constexpr platform_texts texts_of(command_line_convention convention) noexcept {
    constexpr std::string_view pc_arguments =
        "Ia tidak menerima argumen; selain /?, --help dan --version, argumen diabaikan.\n";
    switch (convention) {
    case command_line_convention::windows:
        return {true, pc_arguments, "README.txt"};
    case command_line_convention::dos:
        return {true, pc_arguments, "README.TXT"};
    case command_line_convention::posix:
        break;
    }
    return {false, "Ia tidak menerima argumen; selain --help dan --version, argumen diabaikan.\n", "man timbang"};
}

// ASCII only: options are ASCII, and a byte of another code page is never
// one of their letters.
constexpr char lower_case(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_option(std::string_view argument, std::string_view option, bool any_case) noexcept {
    if (!any_case) {
        return argument == option;
    }
    if (argument.size() != option.size()) {
        return false;
    }
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (lower_case(argument[i]) != option[i]) {
            return false;
        }
    }
    return true;
}

enum class answer { none, version, help };

answer asked(std::string_view argument, const platform_texts& texts) noexcept {
    if (is_option(argument, "--version", texts.pc_options)) {
        return answer::version;
    }
    if (is_option(argument, "--help", texts.pc_options) || (texts.pc_options && argument == "/?")) {
        return answer::help;
    }
    return answer::none;
}

}  // namespace

namespace timbang {

std::optional<exit_status> answer_command_line(int argc, const char* const* argv, command_line_convention convention,
                                               console& console) {
    const platform_texts texts = texts_of(convention);
    answer wanted = answer::none;
    for (int i = 1; i < argc && wanted == answer::none; ++i) {
        wanted = asked(argv[i], texts);
    }
    if (wanted == answer::none) {
        return std::nullopt;
    }
    output out(console);
    if (wanted == answer::version) {
        out.put(version_text);
    } else {
        out.put(help_opening);
        out.put(texts.arguments);
        out.put(help_guide);
        out.put(texts.guide);
        out.put(help_closing);
    }
    if (!out.finish()) {
        out.report_failure();
        return exit_status::output_failed;
    }
    return exit_status::success;
}

}  // namespace timbang
