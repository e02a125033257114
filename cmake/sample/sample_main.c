/* A stand-in application: it only has to exist and carry a version resource. */
#include <stdio.h>

int main(void) {
    puts(SAMPLE_NAME);
    return 0;
}
