// libstdc++'s threads, for DOS: one thread, as libstdc++ built with
// --enable-threads=single has (its glibc one is POSIX threads).
#include <bits/gthr-single.h>
