/*
 * Declares C's functions on intmax_t and uintmax_t, with C linkage.
 */
#ifndef TIMBANG_DOS_INTTYPES_H
#define TIMBANG_DOS_INTTYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Both halves of one division: -7 by 2 gives quot -3 and rem -1. */
typedef struct {
    intmax_t quot, rem;
} imaxdiv_t;
intmax_t imaxabs(intmax_t);
imaxdiv_t imaxdiv(intmax_t, intmax_t);
intmax_t strtoimax(const char*, char**, int);
uintmax_t strtoumax(const char*, char**, int);
intmax_t wcstoimax(const wchar_t*, wchar_t**, int);
uintmax_t wcstoumax(const wchar_t*, wchar_t**, int);
#ifdef __cplusplus
}
#endif

#endif
