// Any bytes as the entry, read as the program reads its standard input:
// through the text input, in raw reads of varying sizes. The reader must find
// the number that a plain scan of the grammar finds, give the bits that
// glibc's strtof gives for it (apart from the limits at the two ends of the
// range, checked on their own), leave unread exactly what follows it, and
// allocate nothing.
#include "raw_feed.hpp"
#include "text_input.hpp"
#include "weight_reader.hpp"

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace {

using timbang::read_status;

// Counts every allocation made by the reader while it runs. The hooks see
// every thread's allocations, libFuzzer's own threads included: only those of
// the thread that runs the reader may count.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
void on_malloc(const volatile void*, std::size_t) {
    if (counting) {
        ++allocations;
    }
}
void on_free(const volatile void*) {}

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "fuzz_reader: %s\nentry as text (%zu bytes): ", what, text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127 && b != '\\') {
            std::fputc(b, stderr);
        } else {
            std::fprintf(stderr, "\\x%02x", b);
        }
    }
    std::fputc('\n', stderr);
    std::abort();
}

struct scan {
    read_status status;
    std::string number;  // the text of the number, when there is one
    std::size_t stop;    // where reading stops
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The grammar, scanned over the whole text at once.
scan scan_entry(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r'))) {
        ++i;
    }
    if (i == t.size()) {
        return {read_status::end_of_input, "", i};
    }
    const std::size_t start = i;
    const bool sign = t[i] == '+' || t[i] == '-';
    if (sign) {
        ++i;
    }
    if (sign && i < t.size() && (t[i] == 'I' || t[i] == 'N')) {
        const std::string_view word = t[i] == 'I' ? "INF" : "NAN";
        for (const char letter : word) {
            if (i == t.size() || t[i] != letter) {
                return {read_status::no_number, "", i};
            }
            ++i;
        }
        return {read_status::number, t.substr(start, i - start), i};
    }
    std::size_t digits = 0;
    for (; i < t.size() && is_digit(t[i]); ++i) {
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && is_digit(t[i]); ++i) {
            ++digits;
        }
    }
    if (digits == 0) {
        return {read_status::no_number, "", i};
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        while (i < t.size() && is_digit(t[i])) {
            ++i;
        }
    }
    return {read_status::number, t.substr(start, i - start), i};
}

std::uint32_t with_sign(bool negative, std::uint32_t magnitude_bits) {
    return magnitude_bits | (negative ? 0x80000000U : 0U);
}

// The bits the number must give.
std::uint32_t expected_bits(const std::string& number) {
    const bool negative = number[0] == '-';
    const std::string magnitude = number[0] == '+' || negative ? number.substr(1) : number;
    if (magnitude == "INF") {
        return with_sign(negative, 0x7F800000);
    }
    if (magnitude == "NAN") {
        return with_sign(negative, 0x7FC00000);
    }
    // Rounded to nearest, ties to even; an "e" with no digits is left over.
    const std::uint32_t nearest = std::bit_cast<std::uint32_t>(std::strtof(number.c_str(), nullptr));

    // Truncated toward zero, a double lies on the same side of 2^128 and of
    // 2^-149 as the decimal value: both are doubles, and truncation never
    // carries a value across one.
    std::fesetround(FE_TOWARDZERO);
    const double truncated = std::strtod(magnitude.c_str(), nullptr);
    std::fesetround(FE_TONEAREST);

    if (truncated >= 0x1p128) {
        return with_sign(negative, 0x7F800000);
    }
    if ((nearest & 0x7FFFFFFFU) == 0x7F800000U) {
        return with_sign(negative, 0x7F7FFFFF);  // below 2^128 stays finite
    }
    if (truncated < 0x1p-149) {
        return with_sign(negative, 0);  // zero, or below the smallest subnormal
    }
    return nearest;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    timbang::fuzzing::raw_feed feed(data, size);
    const std::string text = timbang::fuzzing::as_text({data, size});
    const scan want = scan_entry(text);

    timbang::text_input input(feed);
    allocations = 0;
    counting = true;
    const timbang::read_result got = timbang::read_weight(input);
    counting = false;
    if (allocations != 0) {
        fail("the reader allocated", text);
    }

    if (got.status != want.status) {
        fail("the outcome differs from the grammar's", text);
    }
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(got.value);
    if (want.status == read_status::number ? bits != expected_bits(want.number) : bits != 0) {
        fail("the value's bits differ", text);
    }

    std::string left(got.unread.begin(), got.unread.end());
    for (auto block = input.next_block(); !block.empty(); block = input.next_block()) {
        left.append(block.begin(), block.end());
    }
    if (left != std::string_view(text).substr(want.stop)) {
        fail("what is left unread differs from the grammar's", text);
    }
    if (feed.end_answers > 1) {
        fail("the input was read again after it had ended", text);
    }
    return 0;
}
