# A refused store is a signal stop on the faulting word, with the registers
# as the pause left them; kill ends zolv.
# expect: Program received signal SIGSEGV
# expect: \$1 = 1
# expect: main \+ \d+ in section \.text
# expect: sw\s+zero,16\(zero\)
# expect: killed
# status: 137
continue
print reached
info symbol $pc
x/i $pc
kill
