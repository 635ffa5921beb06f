/* The yardstick for whole runs: the same entry read the plain C way. Built
 * twice: as it stands, with the C library's own buffer (the file's block
 * size, 4096 bytes here), and with STDIN_BUFFER=512, which makes it take the
 * input from the system in the same 512-byte blocks as timbang. */
#include <stdio.h>

int main(void) {
    float b = 0;
#ifdef STDIN_BUFFER
    static char buffer[STDIN_BUFFER];
    if (setvbuf(stdin, buffer, _IOFBF, sizeof buffer) != 0) {
        return 2;
    }
#endif
    if (scanf("%f", &b) != 1) {
        return 1;
    }
    printf("%g\n", b);
    return 0;
}
