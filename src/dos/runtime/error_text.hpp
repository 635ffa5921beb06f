// What DOS's error codes (int 21h, function 59h: the codes a call hands back
// in AX with the carry set) mean, in DOS's own words. The DOS build's error
// numbers are these codes: strerror is this.
#pragma once

namespace timbang::dos {

// Codes the program itself hands out where DOS reports no code of its own.
enum error_code : int {
    invalid_handle = 6,  // a handle not open
    disk_full = 39,      // a write that DOS took only in part
};

// The text for `code`; a code that has no text here gets "DOS error <code>",
// in a buffer that the next call overwrites.
const char* error_text(int code) noexcept;

}  // namespace timbang::dos
