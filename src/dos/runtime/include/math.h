/*
 * Gives DOS programs the constants and prototypes of the C maths library, with long double as the
 * type in which arithmetic is evaluated. C linkage allows no overloading, so the suffix alone
 * picks the precision: none for double, f for float, l for long double. C and C++ callers reach
 * the same symbols. A program's calls begin in the x87 state that the start-up's FNINIT sets:
 * 80-bit precision, rounding to nearest, exceptions masked.
 */
#ifndef TIMBANG_DOS_MATH_H
#define TIMBANG_DOS_MATH_H

// The compiler's builtins make these constants, so they can stand in static initialisers and no
// overflow has to happen at run time to get an infinity.
#define HUGE_VAL (__builtin_huge_val())
#define HUGE_VALF (__builtin_huge_valf())
#define HUGE_VALL (__builtin_huge_vall())
#define INFINITY (__builtin_inff())
// A NaN compares unequal even to itself: x == NAN is false whatever x holds, so a test has to be x
// != x.
#define NAN (__builtin_nanf(""))
#define FP_NAN 0
#define FP_INFINITE 1
#define FP_ZERO 2
#define FP_SUBNORMAL 3
#define FP_NORMAL 4
// Written as a subtraction because 2147483648 does not fit an int: negating that literal would
// give the constant a wider type than ilogb returns.
#define FP_ILOGB0 (-2147483647 - 1)
// Equal to FP_ILOGB0, so a result of ilogb alone cannot tell a zero from a NaN; the caller has to
// test the argument.
#define FP_ILOGBNAN (-2147483647 - 1)
#define MATH_ERRNO 1
#define MATH_ERREXCEPT 2
// Errors are reported by the floating-point status flags: math_errhandling & MATH_ERRNO is 2 & 1,
// which is 0, so callers must not rely on errno.
#define math_errhandling MATH_ERREXCEPT

#ifdef __cplusplus
extern "C" {
#endif
// The x87 evaluates in its 80-bit format.
typedef long double float_t;
// An intermediate kept in this type holds its 64-bit significand; stored in a double it is rounded
// to 53 bits, which can change the last digit of a result.
typedef long double double_t;
// Each function in its three types, one line a name.
// clang-format off
double acos(double); float acosf(float); long double acosl(long double);
double asin(double); float asinf(float); long double asinl(long double);
double atan(double); float atanf(float); long double atanl(long double);
double ceil(double); float ceilf(float); long double ceill(long double);
double cos(double); float cosf(float); long double cosl(long double);
double cosh(double); float coshf(float); long double coshl(long double);
double exp(double); float expf(float); long double expl(long double);
double fabs(double); float fabsf(float); long double fabsl(long double);
double floor(double); float floorf(float); long double floorl(long double);
double log(double); float logf(float); long double logl(long double);
double log10(double); float log10f(float); long double log10l(long double);
double sin(double); float sinf(float); long double sinl(long double);
double sinh(double); float sinhf(float); long double sinhl(long double);
double sqrt(double); float sqrtf(float); long double sqrtl(long double);
double tan(double); float tanf(float); long double tanl(long double);
double tanh(double); float tanhf(float); long double tanhl(long double);
double acosh(double); float acoshf(float); long double acoshl(long double);
double asinh(double); float asinhf(float); long double asinhl(long double);
double atanh(double); float atanhf(float); long double atanhl(long double);
double cbrt(double); float cbrtf(float); long double cbrtl(long double);
double erf(double); float erff(float); long double erfl(long double);
double erfc(double); float erfcf(float); long double erfcl(long double);
double exp2(double); float exp2f(float); long double exp2l(long double);
// For a tiny x, exp(x) - 1 loses the digits: at 1e-20 a double exp gives 1 and the difference is
// 0, where expm1 gives 1e-20.
double expm1(double); float expm1f(float); long double expm1l(long double);
double lgamma(double); float lgammaf(float); long double lgammal(long double);
double log1p(double); float log1pf(float); long double log1pl(long double);
double log2(double); float log2f(float); long double log2l(long double);
double logb(double); float logbf(float); long double logbl(long double);
double nearbyint(double); float nearbyintf(float); long double nearbyintl(long double);
double rint(double); float rintf(float); long double rintl(long double);
// Halfway cases go away from zero whatever the rounding mode, unlike rint: 2.5 becomes 3 here and
// 2 under rounding to nearest.
double round(double); float roundf(float); long double roundl(long double);
double tgamma(double); float tgammaf(float); long double tgammal(long double);
double trunc(double); float truncf(float); long double truncl(long double);
double atan2(double, double); float atan2f(float, float); long double atan2l(long double, long double);
double fmod(double, double); float fmodf(float, float); long double fmodl(long double, long double);
double pow(double, double); float powf(float, float); long double powl(long double, long double);
double copysign(double, double); float copysignf(float, float); long double copysignl(long double, long double);
double fdim(double, double); float fdimf(float, float); long double fdiml(long double, long double);
double fmax(double, double); float fmaxf(float, float); long double fmaxl(long double, long double);
double fmin(double, double); float fminf(float, float); long double fminl(long double, long double);
double hypot(double, double); float hypotf(float, float); long double hypotl(long double, long double);
double nextafter(double, double); float nextafterf(float, float); long double nextafterl(long double, long double);
// The quotient is rounded to nearest, not cut off as in fmod, so the result can be negative for
// positive arguments: for 5 and 3, fmod gives 2 and remainder gives -1.
double remainder(double, double); float remainderf(float, float); long double remainderl(long double, long double);
// The fraction lies in [0.5, 1) in magnitude, so 8 gives 0.5 and stores 4; zero gives zero and
// stores 0.
double frexp(double, int*); float frexpf(float, int*); long double frexpl(long double, int*);
double ldexp(double, int); float ldexpf(float, int); long double ldexpl(long double, int);
double modf(double, double*); float modff(float, float*); long double modfl(long double, long double*);
double fma(double, double, double); float fmaf(float, float, float); long double fmal(long double, long double, long double);
int ilogb(double); int ilogbf(float); int ilogbl(long double);
long long llrint(double); long long llrintf(float); long long llrintl(long double);
long long llround(double); long long llroundf(float); long long llroundl(long double);
// A long has 32 bits here, so a rounded value above 2147483647 has no valid result; llrint reaches
// the 64-bit range.
long lrint(double); long lrintf(float); long lrintl(long double);
long lround(double); long lroundf(float); long lroundl(long double);
double nan(const char*); float nanf(const char*); long double nanl(const char*);
double nexttoward(double, long double); float nexttowardf(float, long double); long double nexttowardl(long double, long double);
double remquo(double, double, int*); float remquof(float, float, int*); long double remquol(long double, long double, int*);
double scalbln(double, long); float scalblnf(float, long); long double scalblnl(long double, long);
double scalbn(double, int); float scalbnf(float, int); long double scalbnl(long double, int);
// clang-format on
#ifdef __cplusplus
}
#endif

#endif
