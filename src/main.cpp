// timbang: weighs its user. One run is one weighing.
#include "console.hpp"
#include "text_input.hpp"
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
void put(std::string_view text, std::FILE* stream = stdout) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int main() {
    timbang::console console;
    timbang::prepare_standard_output();

    put(title_frame);
    put(title);
    put(title_frame);
    put(prompt);

    timbang::text_input input(timbang::read_standard_input);
    const timbang::read_result entry = timbang::read_weight(input);
    std::optional<timbang::verdict> verdict;
    if (entry.status == timbang::read_status::number) {
        const float berat = entry.value;
        verdict = timbang::judge_weight(berat);
    }
    if (verdict) {
        put(timbang::verdict_text(*verdict));
    } else {
        // Nothing unread is judged: no number, a NaN, or no entry at all.
        put(entry.status == timbang::read_status::end_of_input ? no_weight : not_a_number, stderr);
    }

    put(credit);
    put(thanks_frame);
    put(thanks);
    put(thanks_frame);

    console.wait_for_key();
    console.clear_screen();

    // A file receives the output only now, after the clear.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int error = errno;
        std::fprintf(stderr, "timbang: gagal menulis output standard: %s\n", std::strerror(error));
        return output_failed;
    }
    return verdict ? weighed : no_valid_weight;
}
