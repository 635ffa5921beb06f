#include "error_text.hpp"

#include <array>
#include <string_view>

namespace timbang::dos {

namespace {

struct known_error {
    int code;
    const char* text;
};

// The codes a read or a write of a standard handle can end with: of the
// handle, of the disk or device behind it, and of the critical-error
// handler's "Fail".
constexpr std::array known_errors{
    known_error{1, "Invalid function"},
    known_error{2, "File not found"},
    known_error{3, "Path not found"},
    known_error{4, "Too many open files"},
    known_error{5, "Access denied"},
    known_error{invalid_handle, "Invalid handle"},
    known_error{8, "Insufficient memory"},
    known_error{12, "Invalid access code"},
    known_error{15, "Invalid drive"},
    known_error{19, "Write-protected disk"},
    known_error{20, "Unknown unit"},
    known_error{21, "Drive not ready"},
    known_error{22, "Unknown command"},
    known_error{23, "Data error (CRC)"},
    known_error{25, "Seek error"},
    known_error{26, "Unknown media type"},
    known_error{27, "Sector not found"},
    known_error{28, "Printer out of paper"},
    known_error{29, "Write fault"},
    known_error{30, "Read fault"},
    known_error{31, "General failure"},
    known_error{32, "Sharing violation"},
    known_error{33, "Lock violation"},
    known_error{34, "Invalid disk change"},
    known_error{disk_full, "Insufficient disk space"},
    known_error{83, "Fail on INT 24"},
};

constexpr std::string_view unknown_prefix = "DOS error ";
// The prefix and the digits of any int, with its sign.
std::array<char, unknown_prefix.size() + 12> unknown_text{};

}  // namespace

const char* error_text(int code) noexcept {
    for (const known_error& error : known_errors) {
        if (error.code == code) {
            return error.text;
        }
    }
    std::size_t size = unknown_prefix.copy(unknown_text.data(), unknown_prefix.size());
    // The digits from the last, in unsigned arithmetic, where the most
    // negative int has a magnitude too.
    unsigned magnitude = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
    std::array<char, 10> digits{};
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (code < 0) {
        unknown_text[size++] = '-';
    }
    while (count > 0) {
        unknown_text[size++] = digits[--count];
    }
    unknown_text[size] = '\0';
    return unknown_text.data();
}

}  // namespace timbang::dos
