// libstdc++'s adaptation to the system, for DOS: nothing to adapt. (Its
// glibc one includes <features.h> and names glibc's versions.)
#ifndef _GLIBCXX_OS_DEFINES
#define _GLIBCXX_OS_DEFINES 1
#endif
