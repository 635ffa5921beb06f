#include "dialogue.hpp"

#include "output.hpp"
#include "timbang/verdict.hpp"
#include "weight_reader.hpp"

#include <optional>
#include <string_view>

namespace {

constexpr std::string_view title_frame = "************************************************\n";
constexpr std::string_view title = "Ini adalah program untuk menimbang berat anda!!\n";
constexpr std::string_view prompt = "Masukkan berat anda dalam (cm): ";
constexpr std::string_view credit = "\n\n\n\n\n Design by zUq\n\n\n";
constexpr std::string_view thanks_frame = "*************************************************\n";
constexpr std::string_view thanks = "Terima Kasih Kerana Menggunakan Program ini :)\n";

constexpr std::string_view not_a_number = "\n!! Berat tidak sah: itu bukan nombor\n";
constexpr std::string_view no_weight = "\n!! Tiada berat dimasukkan\n";

}  // namespace

timbang::exit_status timbang::run_dialogue(console& console, byte_source& input) {
    timbang::output out(console);
    // A file that takes both streams (2>&1, nohup) would begin with the
    // message, since the error stream is written at once and the output
    // buffered to the end. In the verdict line's place in the output, it
    // stands where the screen shows it.
    const bool one_file = console.output_and_error_are_one_file();
    const auto say = [&](std::string_view message) {
        if (one_file) {
            out.put(message);
        } else {
            timbang::complain(message, console);
        }
    };
    out.put(title_frame);
    out.put(title);
    out.put(title_frame);
    out.put(prompt);
    if (console.entry_is_typed()) {
        out.flush();  // the prompt, before the user types
    }

    const timbang::read_result entry = timbang::read_weight(input);
    std::optional<timbang::verdict> verdict;
    // An entry cut short by a failed read is not judged: the number may go on
    // in what could not be read.
    const int read_error = input.read_error();
    if (read_error == 0 && entry.status == timbang::read_status::number) {
        const float berat = entry.value;
        verdict = timbang::judge_weight(berat);
    }
    if (verdict) {
        out.put(timbang::verdict_text(*verdict));
    } else if (read_error != 0) {
        // On a line of its own, as the other messages in the verdict's place.
        say("\n");
        say(timbang::failure_line("gagal membaca input standard", read_error).text());
    } else {
        // Nothing unread is judged: no number, a NaN, or no entry at all.
        say(entry.status == timbang::read_status::end_of_input ? no_weight : not_a_number);
    }

    out.put(credit);
    out.put(thanks_frame);
    out.put(thanks);
    out.put(thanks_frame);
    if (console.has_terminal()) {
        out.flush();  // the verdict and the thank-you, before the key
    }

    console.wait_for_key();
    console.clear_screen();

    // With no terminal, a file receives the whole output only now.
    if (const int error = out.finish(); error != 0) {
        timbang::report_failed_output(error, console);
        return exit_status::output_failed;
    }
    if (read_error != 0) {
        return exit_status::input_failed;
    }
    return verdict ? exit_status::success : exit_status::no_weight;
}
