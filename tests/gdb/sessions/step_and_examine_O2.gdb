# The same program optimised: breakpoints by function and by line, the call
# chain, arguments, finish, stepping by line and by instruction.
# expect: Breakpoint 1, add \(a=a@entry=0, b=b@entry=0\) at .*debug_target\.c:1[45]
# expect: #1 .* accumulate \(n=5\) at .*debug_target\.c:21
# expect: #2 .* main \(\) at .*debug_target\.c:28
# expect: Value returned is \$1 = 0
# expect: Breakpoint 1, add \(a=a@entry=0, b=b@entry=1\)
# expect: \$2 = 1
# expect: Breakpoint 1, add \(a=a@entry=1, b=b@entry=2\)
# expect: \$3 = 2
# expect: Breakpoint 2 at .*line 29
# expect: Breakpoint 2, main \(\) at .*debug_target\.c:29
# expect: \$4 = 1
# expect: exited with code 03\]
# status: 3
break add
continue
bt
finish
continue
print b
next
stepi
nexti
continue
print b
delete 1
break debug_target.c:29
continue
print origin.x
continue
