/*
 * Declares the names <clocale> takes from C; lconv has three fields here, so code using another
 * does not compile.
 */
#ifndef TIMBANG_DOS_LOCALE_H
#define TIMBANG_DOS_LOCALE_H

#define LC_ALL 0
#define LC_COLLATE 1
#define LC_CTYPE 2
#define LC_MONETARY 3
#define LC_NUMERIC 4
#define LC_TIME 5

#ifdef __cplusplus
extern "C" {
#endif
struct lconv {
    char* decimal_point;
    char* thousands_sep;
    char* grouping;
};
char* setlocale(int, const char*);
struct lconv* localeconv(void);
#ifdef __cplusplus
}
#endif

#endif
