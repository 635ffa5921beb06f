// The byte functions of the C library that the DOS build needs: the compiler
// calls memcpy, memmove and memset for copies and fills of its own, and
// libstdc++ and the program call memcmp and strlen. c_library.cpp gives them
// their C names; here they have the program's, so that the host's tests can
// run these very functions beside the host's own. (memchr is the processor's
// own search, in c_library.cpp.)
#pragma once

#include <cstddef>

namespace timbang::dos {

void* copy_bytes(void* to, const void* from, std::size_t size) noexcept;     // memcpy
void* move_bytes(void* to, const void* from, std::size_t size) noexcept;     // memmove
void* fill_bytes(void* to, int value, std::size_t size) noexcept;            // memset
int compare_bytes(const void* a, const void* b, std::size_t size) noexcept;  // memcmp
std::size_t string_length(const char* text) noexcept;                        // strlen

}  // namespace timbang::dos
