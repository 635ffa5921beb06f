// Any bytes as the standard input of a whole run: the standard output is the
// dialogue with at most one verdict line, the one the weight read from the
// same text earns; without one, standard error holds the message that says
// why; the exit status agrees with both.
#include "dialogue.hpp"
#include "raw_feed.hpp"
#include "string_source.hpp"
#include "text_input.hpp"
#include "weight_reader.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using timbang::fuzzing::feed;

constexpr std::string_view head =
    "************************************************\n"
    "Ini adalah program untuk menimbang berat anda!!\n"
    "************************************************\n"
    "Masukkan berat anda dalam (cm): ";
constexpr std::string_view tail =
    "\n\n\n\n\n Design by zUq\n\n\n"
    "*************************************************\n"
    "Terima Kasih Kerana Menggunakan Program ini :)\n"
    "*************************************************\n";

constexpr std::string_view not_a_number = "\n!! Berat tidak sah: itu bukan nombor\n";
constexpr std::string_view no_weight = "\n!! Tiada berat dimasukkan\n";

// The verdict line a weight earns, by the thresholds themselves; empty for a
// NaN, which earns none.
std::string_view verdict_line(float berat) {
    if (std::isnan(berat)) {
        return "";
    }
    if (berat < 40) {
        return "\n!!Keputusanya  Mak oi.. ringannye!!\n";
    }
    if (berat < 70) {
        return "\n!! Keputusanya  Boleh tahan aa\n";
    }
    if (berat < 100) {
        return "\n!! Keputusanya  pergh.. caya lah\n";
    }
    return "\n!! Keputusanya  Berat nie woii\n";
}

// A memory stream that collects what the dialogue writes to it.
class capture {
public:
    capture() : stream_(open_memstream(&data_, &size_)) {
        if (stream_ == nullptr) {
            std::abort();  // no memory: nothing can be checked
        }
    }
    ~capture() {
        if (stream_ != nullptr) {
            std::fclose(stream_);
        }
        std::free(data_);
    }
    capture(const capture&) = delete;
    capture& operator=(const capture&) = delete;

    std::FILE* stream() const { return stream_; }
    std::string text() {
        std::fflush(stream_);
        return {data_, size_};
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

[[noreturn]] void fail(const char* what, const std::string& out, const std::string& err) {
    std::fprintf(stderr, "fuzz_dialogue: %s\n--- standard output:\n%s\n--- standard error:\n%s\n", what,
                 out.c_str(), err.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // What the run should say, from the weight read out of the same text.
    timbang::testing::string_source text(timbang::fuzzing::as_text({data, size}));
    const timbang::read_result weight = timbang::read_weight(text);
    std::string_view want_verdict;
    std::string_view want_err = not_a_number;
    if (weight.status == timbang::read_status::end_of_input) {
        want_err = no_weight;
    } else if (weight.status == timbang::read_status::number) {
        want_verdict = verdict_line(weight.value);
        if (!want_verdict.empty()) {
            want_err = "";
        }
    }

    timbang::fuzzing::start_feed(data, size);
    timbang::text_input input(timbang::fuzzing::feed_read);
    timbang::console console;
    capture out;
    capture err;
    const timbang::exit_status status = timbang::run_dialogue(console, input, out.stream(), err.stream());

    const std::string got_out = out.text();
    const std::string got_err = err.text();
    if (got_out != std::string(head) + std::string(want_verdict) + std::string(tail)) {
        fail("the standard output is not the dialogue with the verdict line earned", got_out, got_err);
    }
    if (got_err != want_err) {
        fail("standard error does not say why there is no verdict", got_out, got_err);
    }
    if (status != (want_verdict.empty() ? timbang::exit_status::no_weight : timbang::exit_status::success)) {
        fail("the exit status disagrees with the output", got_out, got_err);
    }
    return 0;
}
