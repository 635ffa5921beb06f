// Any bytes as the standard input of a whole run: the standard output and
// standard error are those of the run's transcript (tests/data/transcripts)
// for the outcome that the weight read from the same text earns: its verdict,
// or the message that says why there is none; the exit status agrees.
#include "dialogue.hpp"
#include "null_console.hpp"
#include "raw_feed.hpp"
#include "string_source.hpp"
#include "text_input.hpp"
#include "weight_reader.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace {

// The bytes of one file of the transcripts, read once.
const std::string& transcript(const std::string& file) {
    static std::map<std::string, std::string> read;
    if (const auto known = read.find(file); known != read.end()) {
        return known->second;
    }
    std::ifstream in(std::string(TIMBANG_TRANSCRIPTS) + "/" + file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz_dialogue: cannot read %s/%s\n", TIMBANG_TRANSCRIPTS, file.c_str());
        std::abort();
    }
    return read[file] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The outcome of a run whose entry gave `weight`, as its transcript is
// named: the verdict by the thresholds themselves, or why there is none.
std::string_view outcome_of(const timbang::read_result& weight) {
    if (weight.status == timbang::read_status::end_of_input) {
        return "no_weight";
    }
    if (weight.status == timbang::read_status::no_number || std::isnan(weight.value)) {
        return "not_a_number";
    }
    if (weight.value < 40) {
        return "light";
    }
    if (weight.value < 70) {
        return "passable";
    }
    if (weight.value < 100) {
        return "great";
    }
    return "heavy";
}

[[noreturn]] void fail(const char* what, const std::string& out, const std::string& err) {
    std::fprintf(stderr, "fuzz_dialogue: %s\n--- standard output:\n%s\n--- standard error:\n%s\n", what, out.c_str(),
                 err.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // What the run should say, from the weight read out of the same text.
    timbang::testing::string_source text(timbang::fuzzing::as_text({data, size}));
    const timbang::read_result weight = timbang::read_weight(text);
    const std::string outcome(outcome_of(weight));
    const bool verdict = outcome != "no_weight" && outcome != "not_a_number";
    const std::string& want_out = transcript(outcome + ".out");
    static const std::string no_message;
    const std::string& want_err = verdict ? no_message : transcript(outcome + ".err");

    timbang::fuzzing::raw_feed feed(data, size);
    timbang::text_input input(feed);
    timbang::fuzzing::null_console console;
    const timbang::exit_status status = timbang::run_dialogue(console, input);

    const std::string& got_out = console.out;
    const std::string& got_err = console.err;
    if (got_out != want_out) {
        fail("the standard output is not the transcript of the outcome earned", got_out, got_err);
    }
    if (got_err != want_err) {
        fail("standard error does not say why there is no verdict", got_out, got_err);
    }
    if (status != (verdict ? timbang::exit_status::success : timbang::exit_status::no_weight)) {
        fail("the exit status disagrees with the output", got_out, got_err);
    }
    return 0;
}
