# A breakpoint in a function, its frames, arguments and locals, finish, next,
# step, until, stepi/nexti, tbreak at a line, memory, registers, set var on
# a global changing the exit status.
# expect: _start \(\) at .*crt0\.S
# expect: sp\s+s8\s+ra\n R24 .* 81f00000
# expect: pc\s*\n\s+10900001 .* 00100000
# expect: fcsr\s+fir\s*\n\s+00000000 00002e30
# expect: f0:\s+0x00000000 flt: 0
# expect: Breakpoint 1 at 0x[0-9a-f]+: file .*debug_target\.c, line 14\.
# expect: Breakpoint 1, add \(a=0, b=0\) at .*debug_target\.c:14
# expect: #1 .* accumulate \(n=5\) at .*debug_target\.c:21
# expect: #2 .* main \(\) at .*debug_target\.c:28
# expect: \$1 = 5
# expect: Value returned is \$2 = 0
# expect: 22\s+counter = total;
# expect: \$3 = 0
# expect: 20\s+for \(int32_t i = 0
# expect: Breakpoint 1, add \(a=0, b=1\)
# expect: \$4 = .*0x[0-9a-f]+ <add\+\d+>
# expect: \$5 = .*0x[0-9a-f]+ <add\+\d+>
# expect: 15\s+return sum;
# expect: \$6 = 1
# expect: Temporary breakpoint 2 at .*line 29
# expect: Temporary breakpoint 2, main \(\) at .*debug_target\.c:29
# expect: \$7 = 10
# expect: <origin>:\s+1\s+2
# expect: \$8 = \{x = 10, y = 2\}
# expect: exited with code 052
# status: 42
info registers
info registers f0
break add
continue
bt
up
print n
down
finish
next
print total
until
continue
stepi
print $pc
nexti
print $pc
step
print sum
delete
tbreak debug_target.c:29
continue
print result
x/2dw &origin
next
print origin
set var exit_code = 42
continue
