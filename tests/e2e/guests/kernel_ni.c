/* Calls kernel call 26, which the kernel-call table leaves unassigned. */
#include "guest.h"

int main(void) {
    guest_syscall(26, 0);
    return 0;
}
