#include "weight_reader.hpp"

#include "fast_float_float32.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace timbang {

namespace {

// One byte of lookahead over the blocks of a source.
class cursor {
public:
    static constexpr int end = -1;

    explicit cursor(byte_source& in) noexcept : in_(in) {}

    // The next unread byte as 0..255, or end.
    int peek() {
        if (pos_ == block_.size() && !refill()) {
            return end;
        }
        return static_cast<unsigned char>(block_[pos_]);
    }
    void take() noexcept { ++pos_; }

    // The unread bytes of the current block, refilled when it is used up;
    // empty at the end of the input. Lets the loops over long runs of blanks
    // and digits work a block at a time.
    std::span<const char> window() {
        if (pos_ == block_.size() && !refill()) {
            return {};
        }
        return block_.subspan(pos_);
    }
    void skip(std::size_t n) noexcept { pos_ += n; }

    std::span<const char> unread() const noexcept { return block_.subspan(pos_); }
    bool ended() const noexcept { return ended_; }

private:
    bool refill() {
        if (ended_) {
            return false;
        }
        block_ = in_.next_block();
        pos_ = 0;
        ended_ = block_.empty();
        return !ended_;
    }

    byte_source& in_;
    std::span<const char> block_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

// Written so that run_length's test of a whole block becomes vector code: no
// branches, arithmetic in bytes (a vector holds four times as many as ints),
// and lambdas, which are inlined where a function pointer might not be.
constexpr auto is_space = [](char c) noexcept {
    const auto b = static_cast<unsigned char>(c);
    return (b == ' ') | (static_cast<unsigned char>(b - '\t') <= '\r' - '\t');
};
constexpr auto is_digit = [](char c) noexcept { return static_cast<unsigned char>(c - '0') <= 9; };
constexpr auto is_zero_digit = [](char c) noexcept { return c == '0'; };

// How many bytes at the front of `bytes` `accept` takes. Inside a long run
// (blank lines, digits) whole blocks belong to it: a test of every byte with
// no early exit, which the compiler makes into vector code, finds that at a
// fraction of a byte-by-byte search, which is left for the block where the
// run ends.
template <class Accept>
std::size_t run_length(std::span<const char> bytes, Accept accept) noexcept {
    unsigned char rejected = 0;  // not a bool: a reduction of bools is not vectorised
    for (const char c : bytes) {
        rejected |= static_cast<unsigned char>(!accept(c));
    }
    if (rejected == 0) {
        return bytes.size();
    }
    return static_cast<std::size_t>(std::find_if_not(bytes.begin(), bytes.end(), accept) - bytes.begin());
}

// A decimal magnitude 0.d1d2d3... x 10^exponent, with d1 nonzero, kept in
// bounded space. Every float boundary (a midpoint between two neighbours,
// 2^128, 2^-149) has at most 112 significant digits, so keeping more than
// that, plus one nonzero "sticky" digit standing for all the nonzero digits
// dropped, puts the kept value on the same side of every boundary as the
// full one.
class decimal {
public:
    static constexpr std::size_t kept_digits = 128;

    decimal() noexcept { digits_[kept_digits] = '1'; }

    bool is_zero() const noexcept { return count_ == 0; }

    // Digits before the point.
    void add_integer_digits(std::span<const char> run) noexcept {
        if (count_ == 0) {
            run = run.subspan(run_length(run, is_zero_digit));  // leading zeros
        }
        keep(run);
        exponent_ += static_cast<std::int64_t>(run.size());
    }
    // Digits after the point.
    void add_fraction_digits(std::span<const char> run) noexcept {
        if (count_ == 0) {
            // Zeros between the point and the first nonzero digit.
            const std::size_t zeros = run_length(run, is_zero_digit);
            exponent_ -= static_cast<std::int64_t>(zeros);
            run = run.subspan(zeros);
        }
        keep(run);
    }
    void scale(std::int64_t power_of_ten) noexcept { exponent_ += power_of_ten; }

    // -1, 0 or 1 as this magnitude is below, equal to or above the one whose
    // significant digits are `digits` and whose exponent is `exponent`, in
    // the same 0.ddd form.
    int compare(std::string_view digits, std::int64_t exponent) const noexcept {
        if (exponent_ != exponent) {
            return exponent_ < exponent ? -1 : 1;
        }
        const std::string_view mine = significant();
        for (std::size_t i = 0; i < std::max(mine.size(), digits.size()); ++i) {
            const char a = i < mine.size() ? mine[i] : '0';
            const char b = i < digits.size() ? digits[i] : '0';
            if (a != b) {
                return a < b ? -1 : 1;
            }
        }
        return 0;
    }

    // Rounded once to the nearest float, ties to even; 0 or infinity out of
    // range. fast_float does the rounding, from the text ".ddd" "e" exponent.
    float to_float() const noexcept {
        // The exponent is clamped so that its text stays short: far past
        // +-100 the value is infinite or zero anyway.
        constexpr std::int64_t exponent_limit = 100'000;
        const std::int64_t e = std::clamp(exponent_, -exponent_limit, exponent_limit);

        // The point, the digits (and the sticky one), 'e' and at most "-100000".
        std::array<char, kept_digits + 1 + 16> text{};
        char* out = text.data();
        *out++ = '.';
        const std::string_view digits = significant();
        out = std::copy(digits.begin(), digits.end(), out);
        *out++ = 'e';
        out = std::to_chars(out, text.data() + text.size(), e).ptr;
        // The text is always a number, so the result holds no error to look
        // at. Out of range, fast_float gives infinity or 0 itself.
        float value = 0.0F;
        fast_float::from_chars(text.data(), out, value);
        return value;
    }

private:
    void keep(std::span<const char> run) noexcept {
        const std::size_t n = std::min(run.size(), kept_digits - count_);
        std::copy_n(run.begin(), n, digits_.begin() + static_cast<std::ptrdiff_t>(count_));
        count_ += n;
        const std::span<const char> dropped = run.subspan(n);
        sticky_ = sticky_ || run_length(dropped, is_zero_digit) < dropped.size();
    }
    std::string_view significant() const noexcept { return {digits_.data(), count_ + (sticky_ ? 1U : 0U)}; }

    // One place more than kept, for the sticky digit, which is always '1'.
    std::array<char, kept_digits + 1> digits_{};
    std::size_t count_ = 0;
    bool sticky_ = false;
    std::int64_t exponent_ = 0;
};

// 2^128 and 2^-149 in the 0.ddd x 10^e form, exactly.
constexpr std::string_view two_to_128 = "340282366920938463463374607431768211456";
constexpr std::int64_t two_to_128_exponent = 39;
constexpr std::string_view two_to_minus_149 =
    "140129846432481707092372958328991613128026194187651577175706828388979108268586060148663818836212"
    "158203125";
constexpr std::int64_t two_to_minus_149_exponent = -44;

float to_weight(const decimal& magnitude) noexcept {
    if (magnitude.is_zero()) {
        return 0.0F;  // all digits zero, whatever the exponent
    }
    float value = magnitude.to_float();
    // From the midpoint above FLT_MAX up to 2^128 the value stays finite.
    if (std::isinf(value) && magnitude.compare(two_to_128, two_to_128_exponent) < 0) {
        value = std::numeric_limits<float>::max();
    }
    // Between 2^-150 and 2^-149 the value rounds to the smallest subnormal,
    // but anything below 2^-149 is taken as zero.
    if (value == std::numeric_limits<float>::denorm_min() &&
        magnitude.compare(two_to_minus_149, two_to_minus_149_exponent) < 0) {
        value = 0.0F;
    }
    return value;
}

// Digits of an exponent beyond this add nothing: only an entry of 10^17
// digits before or after the point could bring such a value back, and no
// entry is that long. A bound near the lengths of real entries would not do:
// after a hundred million zeros behind the point, an exponent of 100000001
// brings the value back to 1. Saturating keeps the sum from overflowing.
constexpr std::int64_t exponent_saturation = 100'000'000'000'000'000;

// Takes the run of digits at the cursor, a block at a time, handing each
// block's part of it to `add`. Returns whether there was at least one.
template <class Add>
bool take_digits(cursor& in, Add add) {
    bool any = false;
    for (std::span<const char> w = in.window(); !w.empty(); w = in.window()) {
        const std::size_t n = run_length(w, is_digit);
        add(w.first(n));
        any = any || n > 0;
        in.skip(n);
        if (n < w.size()) {
            break;
        }
    }
    return any;
}

void skip_space(cursor& in) {
    for (std::span<const char> w = in.window(); !w.empty(); w = in.window()) {
        const std::size_t n = run_length(w, is_space);
        in.skip(n);
        if (n < w.size()) {
            break;
        }
    }
}

// After a sign: "INF" or "NAN", capitals only. Takes the letters that match
// and leaves the first one that does not.
bool take_word(cursor& in, std::string_view word) {
    for (const char letter : word) {
        if (in.peek() != static_cast<unsigned char>(letter)) {
            return false;
        }
        in.take();
    }
    return true;
}

read_result finish(read_status status, float value, const cursor& in) {
    return {status, value, in.unread(), in.ended()};
}

// After a sign, at an 'I' or an 'N': the infinity or the NaN of that sign.
read_result read_word(cursor& in, bool negative) {
    if (in.peek() == 'I') {
        const float inf = std::numeric_limits<float>::infinity();
        return take_word(in, "INF") ? finish(read_status::number, negative ? -inf : inf, in)
                                    : finish(read_status::no_number, 0.0F, in);
    }
    // The quiet NaN with no payload (0x7FC00000). Its sign is set by copysign,
    // which works on the sign bit alone: arithmetic on a NaN need not carry one.
    const float nan = std::copysign(std::numeric_limits<float>::quiet_NaN(), negative ? -1.0F : 1.0F);
    return take_word(in, "NAN") ? finish(read_status::number, nan, in) : finish(read_status::no_number, 0.0F, in);
}

// Digits with at most one point, then an optional exponent.
read_result read_decimal(cursor& in, bool negative) {
    decimal magnitude;
    const auto integer_digits = [&](std::span<const char> run) { magnitude.add_integer_digits(run); };
    const auto fraction_digits = [&](std::span<const char> run) { magnitude.add_fraction_digits(run); };
    bool any_digit = take_digits(in, integer_digits);
    if (in.peek() == '.') {
        in.take();
        any_digit = take_digits(in, fraction_digits) || any_digit;
    }
    if (!any_digit) {
        return finish(read_status::no_number, 0.0F, in);
    }

    if (const int e = in.peek(); e == 'e' || e == 'E') {
        in.take();
        const int sign = in.peek();
        const bool negative_exponent = sign == '-';
        if (sign == '+' || sign == '-') {
            in.take();
        }
        // An 'e' with no digits after it counts as an exponent of 0: the 'e'
        // and its sign are taken and the value is that of the digits.
        std::int64_t exponent = 0;
        take_digits(in, [&](std::span<const char> run) {
            for (const char d : run) {
                exponent = std::min(exponent * 10 + (d - '0'), exponent_saturation);
            }
        });
        magnitude.scale(negative_exponent ? -exponent : exponent);
    }

    const float value = to_weight(magnitude);
    return finish(read_status::number, negative ? -value : value, in);
}

}  // namespace

read_result read_weight(byte_source& in) noexcept {
    cursor at(in);
    skip_space(at);
    const int first = at.peek();
    if (first == cursor::end) {
        return finish(read_status::end_of_input, 0.0F, at);
    }
    const bool signed_entry = first == '+' || first == '-';
    if (signed_entry) {
        at.take();
    }
    const bool negative = first == '-';
    // The words are numbers only right after a sign.
    if (const int c = at.peek(); signed_entry && (c == 'I' || c == 'N')) {
        return read_word(at, negative);
    }
    return read_decimal(at, negative);
}

}  // namespace timbang
