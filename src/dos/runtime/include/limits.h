// GCC's own limits.h holds every limit the build needs. Unless told that the
// C library's has been read (_LIBC_LIMITS_H_), it goes on to look for one, and
// there is none here.
#ifndef _LIBC_LIMITS_H_
#define _LIBC_LIMITS_H_
#endif
#include_next <limits.h>
