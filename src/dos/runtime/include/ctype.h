/*
 * Declares C's character tests and case conversions as functions with C linkage, not macros, for
 * <cctype> to name.
 */
#ifndef TIMBANG_DOS_CTYPE_H
#define TIMBANG_DOS_CTYPE_H

#ifdef __cplusplus
extern "C" {
#endif
int isalnum(int);
int isalpha(int);
int isblank(int);
int iscntrl(int);
int isdigit(int);
int isgraph(int);
int islower(int);
int isprint(int);
int ispunct(int);
int isspace(int);
int isupper(int);
int isxdigit(int);
int tolower(int);
int toupper(int);
#ifdef __cplusplus
}
#endif

#endif
