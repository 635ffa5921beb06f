// The weight reader alone, over entries in memory handed out in 512-byte
// blocks as the standard input hands them: time per typical entry, and
// throughput on long ones.
#include "weight_reader.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace {

// A source over text that is already in memory, so that nothing but the
// reader is measured.
class view_source final : public timbang::byte_source {
public:
    explicit view_source(std::string_view text) noexcept : text_(text) {}

    std::span<const char> next_block() noexcept override {
        const std::size_t n = std::min<std::size_t>(512, text_.size() - pos_);
        const std::span<const char> out(text_.data() + pos_, n);
        pos_ += n;
        return out;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

void read_entry(benchmark::State& state, std::string_view text) {
    for (auto _ : state) {
        view_source source(text);
        benchmark::DoNotOptimize(timbang::read_weight(source));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void typical(benchmark::State& state, const char* entry) { read_entry(state, entry); }
BENCHMARK_CAPTURE(typical, integer, "65\n");
BENCHMARK_CAPTURE(typical, decimal_with_unit, "72.5kg\n");
BENCHMARK_CAPTURE(typical, near_threshold, "69.999998\n");
BENCHMARK_CAPTURE(typical, exponent, "25e-1\n");
BENCHMARK_CAPTURE(typical, largest_float, "3.4028235e38\n");
BENCHMARK_CAPTURE(typical, blank_lines_first, "\n\n   \n\t65\n");
BENCHMARK_CAPTURE(typical, word, "-INF\n");
BENCHMARK_CAPTURE(typical, no_number, "abc\n");

// Long entries of the argument's MiB.
std::size_t mib(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)) << 20; }

void blanks_before_number(benchmark::State& state) {
    std::string text;
    while (text.size() < mib(state)) {
        text += std::string(63, ' ') + '\n';
    }
    read_entry(state, text + "65\n");
}
void digits_then_exponent(benchmark::State& state) {
    std::string text = "6";
    while (text.size() < mib(state)) {
        text += "0123456789";
    }
    read_entry(state, text + "e-" + std::to_string(text.size() - 1) + "\n");
}
void zeros_after_point(benchmark::State& state) { read_entry(state, "65." + std::string(mib(state), '0') + "\n"); }
void exponent_digits(benchmark::State& state) { read_entry(state, "1e" + std::string(mib(state), '9') + "\n"); }
BENCHMARK(blanks_before_number)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(digits_then_exponent)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(zeros_after_point)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(exponent_digits)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
