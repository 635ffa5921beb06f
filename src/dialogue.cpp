#include "dialogue.hpp"

#include "verdict.hpp"
#include "weight_reader.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

enum exit_status { weighed = 0, no_valid_weight = 1, output_failed = 2 };

// Texts are written as data, never as a format. A failed write is caught
// once, at the end, through the stream's error flag.
void put(std::string_view text, std::FILE* stream) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int timbang::run_dialogue(console& console, byte_source& input, std::FILE* out, std::FILE* err) {
    put(title_frame, out);
    put(title, out);
    put(title_frame, out);
    put(prompt, out);

    const timbang::read_result entry = timbang::read_weight(input);
    std::optional<timbang::verdict> verdict;
    if (entry.status == timbang::read_status::number) {
        const float berat = entry.value;
        verdict = timbang::judge_weight(berat);
    }
    if (verdict) {
        put(timbang::verdict_text(*verdict), out);
    } else {
        // Nothing unread is judged: no number, a NaN, or no entry at all.
        put(entry.status == timbang::read_status::end_of_input ? no_weight : not_a_number, err);
    }

    put(credit, out);
    put(thanks_frame, out);
    put(thanks, out);
    put(thanks_frame, out);

    console.wait_for_key();
    console.clear_screen();

    // A file receives the output only now, after the clear.
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        const int error = errno;
        std::fprintf(err, "timbang: gagal menulis output standard: %s\n", std::strerror(error));
        return output_failed;
    }
    return verdict ? weighed : no_valid_weight;
}
