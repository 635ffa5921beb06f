/*
 * Declares the general C utilities: process exit, the heap, number parsing, searching and sorting,
 * integer division and multibyte conversion.
 */
#ifndef TIMBANG_DOS_STDLIB_H
#define TIMBANG_DOS_STDLIB_H

#include <stddef.h>

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX 0x7fff
/* One byte makes one character at most, so a wctomb buffer of MB_CUR_MAX needs a single byte. */
#define MB_CUR_MAX 1

#ifdef __cplusplus
extern "C" {
#endif
/* Division cuts towards zero and the remainder takes the dividend's sign: div(-7, 2) gives quot -3
   and rem -1. */
typedef struct {
    int quot, rem;
} div_t;
typedef struct {
    long quot, rem;
} ldiv_t;
typedef struct {
    long long quot, rem;
} lldiv_t;

/* The attribute lets the compiler drop whatever follows the call, so a definition that returned
   would run into arbitrary code. */
[[noreturn]] void abort(void);
[[noreturn]] void exit(int);
[[noreturn]] void _Exit(int);
[[noreturn]] void quick_exit(int);
int atexit(void (*)(void));
int at_quick_exit(void (*)(void));
void* aligned_alloc(size_t, size_t);
void* calloc(size_t, size_t);
void* malloc(size_t);
/* On failure the old block stays allocated, so keep its pointer until the result is known not to
   be null. */
void* realloc(void*, size_t);
void free(void*);
double atof(const char*);
int atoi(const char*);
long atol(const char*);
long long atoll(const char*);
double strtod(const char*, char**);
float strtof(const char*, char**);
long double strtold(const char*, char**);
long strtol(const char*, char**, int);
unsigned long strtoul(const char*, char**, int);
long long strtoll(const char*, char**, int);
unsigned long long strtoull(const char*, char**, int);
void* bsearch(const void*, const void*, size_t, size_t, int (*)(const void*, const void*));
void qsort(void*, size_t, size_t, int (*)(const void*, const void*));
int abs(int);
long labs(long);
long long llabs(long long);
div_t div(int, int);
ldiv_t ldiv(long, long);
lldiv_t lldiv(long long, long long);
char* getenv(const char*);
int system(const char*);
int rand(void);
void srand(unsigned);
int mblen(const char*, size_t);
int mbtowc(wchar_t*, const char*, size_t);
int wctomb(char*, wchar_t);
size_t mbstowcs(wchar_t*, const char*, size_t);
size_t wcstombs(char*, const wchar_t*, size_t);
#ifdef __cplusplus
}
#endif

#endif
