/* The floor for a whole run on a long entry: nothing but reads of 512 bytes,
 * the block size the program takes from the system, until the end. */
#include <unistd.h>

int main(void) {
    char block[512];
    while (read(0, block, sizeof block) > 0) {
    }
    return 0;
}
