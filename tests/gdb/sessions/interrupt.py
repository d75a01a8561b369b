# Ctrl-C on a guest that never stops: gdb gets SIGINT, sends the interrupt
# byte, and the guest stops within the timer's bound; kill ends zolv.
# expect: Program received signal SIGINT
# expect: in main \(\) at .*spin\.c
# expect: \$1 = 1
# expect: killed
# status: 137
import gdb, os, signal, threading
threading.Timer(0.5, lambda: os.kill(os.getpid(), signal.SIGINT)).start()
gdb.execute("continue")
gdb.execute("print spins > 1000")
gdb.execute("kill")
