#include "dialogue.hpp"

#include "output.hpp"
#include "verdict.hpp"
#include "weight_reader.hpp"

#include <cstring>
#include <optional>
#include <span>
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

namespace timbang {
namespace {

// A run whose output is lost ends at once, with the one line that says why:
// waiting for an entry or a key that nobody can see the reason for would
// only leave the person at a blank screen.
exit_status lost(output& out) noexcept {
    out.report_failure();
    return exit_status::output_failed;
}

// Typed at a terminal, the entry is the whole line: what follows the number
// on it is read and dropped, a block at a time and in constant memory, so
// that it neither ends the key wait nor reaches the shell after the run
// (with no key wait, as under setsid). Nothing after the line's end is read,
// which at a terminal is the next line, not yet typed; nor after the input's
// end, where a terminal would wait for more.
void drop_rest_of_line(const read_result& entry, byte_source& input) noexcept {
    if (entry.input_ended) {
        return;
    }
    std::span<const char> unread = entry.unread;
    while (unread.empty() || std::memchr(unread.data(), '\n', unread.size()) == nullptr) {
        unread = input.next_block();
        if (unread.empty()) {
            return;  // the input ended on the line
        }
    }
}

}  // namespace

exit_status run_dialogue(console& console, byte_source& input) {
    output out(console);
    out.put(title_frame);
    out.put(title);
    out.put(title_frame);
    out.put(prompt);
    if (!out.ready_for(waiting_on::entry)) {
        return lost(out);
    }

    console.begin_entry();
    const read_result entry = read_weight(input);
    if (console.entry_is_typed() && input.read_error() == 0) {
        drop_rest_of_line(entry, input);
    }
    console.end_entry();
    std::optional<timbang::verdict> verdict;
    // An entry cut short by a failed read is not judged: the number may go on
    // in what could not be read.
    const int read_error = input.read_error();
    if (read_error == 0 && entry.status == read_status::number) {
        const float berat = entry.value;
        verdict = judge_weight(berat);
    }
    if (verdict) {
        out.put(verdict_text(*verdict));
    } else if (read_error != 0) {
        // On a line of its own, as the other messages in the verdict's place.
        out.say("\n");
        out.say(failure_line("gagal membaca input standard", read_error).text());
    } else {
        // Nothing unread is judged: no number, a NaN, or no entry at all.
        out.say(entry.status == read_status::end_of_input ? no_weight : not_a_number);
    }

    out.put(credit);
    out.put(thanks_frame);
    out.put(thanks);
    out.put(thanks_frame);
    if (!out.ready_for(waiting_on::key)) {
        return lost(out);
    }

    // The screen is cleared only after a key: wiped with no key pressed, it
    // would take away what the person was reading.
    if (console.wait_for_key()) {
        console.clear_screen();
    }

    // With no terminal, a file receives the whole output only now.
    if (!out.finish()) {
        return lost(out);
    }
    if (read_error != 0) {
        return exit_status::input_failed;
    }
    return verdict ? exit_status::success : exit_status::no_weight;
}

}  // namespace timbang
