# Entry of the Linux build of a guest program for qemu-mipsel: the kernel
# leaves argc at 0($sp) and argv after it; the program's result is the exit
# status (system call 4001, exit).
        .set    noreorder
        .section .text.start, "ax"
        .globl  __start
__start:
        lw      $a0, 0($sp)
        addiu   $a1, $sp, 4
        jal     linux_main
        nop
        move    $a0, $v0
        li      $v0, 4001
        syscall
1:      b       1b
        nop
