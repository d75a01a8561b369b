# A write watchpoint: old and new values at each change, pc on the statement
# after the store, then the run to its end.
# expect: Hardware watchpoint 1: counter
# expect: Old value = 0\nNew value = 1
# expect: accumulate \(n=5\) at .*debug_target\.c:2[0-3]
# expect: Old value = 1\nNew value = 3
# expect: \$1 = 3
# expect: exited with code 03\]
# status: 3
watch counter
continue
continue
print counter
delete
continue
