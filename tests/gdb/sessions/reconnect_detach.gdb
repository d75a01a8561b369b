# A client that goes away leaves the guest stopped; the next one finds it
# where it was. Detach lets the run go on to its end.
# expect: Breakpoint 1, accumulate \(n=5\)
# expect: \naccumulate \(n=5\) at .*debug_target\.c:19
# expect: #1 .* main \(\)
# expect: Remote target\) detached
# status: 3
break accumulate
continue
disconnect
target remote 127.0.0.1:@PORT@
bt
delete
detach
