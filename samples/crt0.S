# Start-up of every guest program: a stack at the top of main RAM, a cleared
# bss, main(), then the kernel's Exit call with main's result.
        .set    noreorder
        .section .text.start, "ax"
        .globl  _start
        .ent    _start
_start:
        lui     $sp, %hi(_stack_top)
        addiu   $sp, $sp, %lo(_stack_top)
        lui     $t0, %hi(__bss_start)
        addiu   $t0, $t0, %lo(__bss_start)
        lui     $t1, %hi(__bss_end)
        addiu   $t1, $t1, %lo(__bss_end)
1:      beq     $t0, $t1, 2f
        nop
        sw      $zero, 0($t0)
        addiu   $t0, $t0, 4
        b       1b
        nop
2:      jal     main
        nop
        move    $a0, $v0
        addiu   $v1, $zero, 4           # Exit
        syscall
3:      b       3b
        nop
        .end    _start
