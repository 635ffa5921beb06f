// libstdc++'s locale model, for DOS: the "C" locale alone, with no handle of
// the C library's behind it (its glibc one is built on glibc's locale_t).
// The program formats nothing through locales; this is only what
// libstdc++'s headers name.
#ifndef _GLIBCXX_CXX_LOCALE_H
#define _GLIBCXX_CXX_LOCALE_H 1

#pragma GCC system_header

#include <clocale>

#define _GLIBCXX_NUM_CATEGORIES 0

// libstdc++'s own layout: clang-format takes its macros for code.
// clang-format off
namespace std _GLIBCXX_VISIBILITY(default) {
_GLIBCXX_BEGIN_NAMESPACE_VERSION
typedef int* __c_locale;
_GLIBCXX_END_NAMESPACE_VERSION
}  // namespace std
// clang-format on

#endif
