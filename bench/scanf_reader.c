/* The yardstick for whole runs: the same entry read the plain C way. */
#include <stdio.h>

int main(void)
{
    float b = 0;
    if (scanf("%f", &b) != 1) {
        return 1;
    }
    printf("%g\n", b);
    return 0;
}
