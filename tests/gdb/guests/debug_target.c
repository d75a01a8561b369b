/* A program to debug: a call chain with arguments and locals, a global the
   loop writes (for a watchpoint), a global that decides the exit status (for
   set var), and a structure. */
#include "guest.h"

volatile int32_t counter;
int32_t exit_code = 3;
struct point {
    int32_t x, y;
};
struct point origin = {1, 2};

__attribute__((noinline)) int32_t add(int32_t a, int32_t b) {
    int32_t sum = a + b;
    return sum;
}

__attribute__((noinline)) int32_t accumulate(int32_t n) {
    int32_t total = 0;
    for (int32_t i = 0; i < n; i++) {
        total = add(total, i);
        counter = total;
    }
    return total;
}

int main(void) {
    int32_t result = accumulate(5);
    origin.x = result;
    return exit_code;
}
