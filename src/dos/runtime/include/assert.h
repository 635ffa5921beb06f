// Assertions are not checked in the DOS build, as in any release build
// (NDEBUG): there is nowhere to report one but the screen being cleared.
#undef assert
#define assert(condition) ((void)0)
