// The words of a DOS program's command tail (its PSP at 80h: a length,
// then the text as typed after the program's name).
#pragma once

#include <stdint.h>

#include "pc.hpp"

namespace pc {

class command_tail {
public:
    command_tail() : psp_(psp_segment()), size_(peek8(psp_, 0x80)) {
        if (size_ > 126) size_ = 126;  // the tail's room; anything else is no tail
    }

    // The next word into `word` (at most `room` - 1 bytes and a NUL); false
    // when there is none.
    bool next(char* word, int room) {
        while (at_ < size_ && is_blank(byte(at_))) ++at_;
        if (at_ == size_) return false;
        int length = 0;
        while (at_ < size_ && !is_blank(byte(at_))) {
            if (length < room - 1) word[length++] = static_cast<char>(byte(at_));
            ++at_;
        }
        word[length] = '\0';
        return true;
    }

    // The next word as a decimal number, or `otherwise` when there is none
    // or it is no number.
    int next_number(int otherwise) {
        char word[8];
        if (!next(word, sizeof word)) return otherwise;
        int value = 0;
        for (const char* digit = word; *digit; ++digit) {
            if (*digit < '0' || *digit > '9') return otherwise;
            value = value * 10 + (*digit - '0');
        }
        return value;
    }

private:
    static bool is_blank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r'; }
    uint8_t byte(int at) const { return peek8(psp_, static_cast<uint16_t>(0x81 + at)); }

    uint16_t psp_;
    int size_;
    int at_ = 0;
};

}  // namespace pc
