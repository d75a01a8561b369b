#!/usr/bin/env python3
"""Runs one debugging session: zolv --headless --gdb PORT on a guest, the
real gdb-multiarch in batch mode on a command file, then checks gdb's output
against the file's '# expect: REGEX' lines (in order) and zolv's exit status
against its '# status: N' line. Every wait is bounded."""
import argparse
import os
import re
import socket
import subprocess
import sys
import tempfile
import time


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zolv", required=True)
    ap.add_argument("--gdb", required=True)
    ap.add_argument("--cpu", required=True)
    ap.add_argument("--elf", required=True)
    ap.add_argument("--script", required=True)
    args = ap.parse_args()

    text = open(args.script).read()
    expects = [m.group(1) for m in re.finditer(r"^# expect: (.*)$", text, re.M)]
    status = re.search(r"^# status: (\d+)$", text, re.M)
    if not expects or not status:
        print("FAIL: the script names no expectations")
        return 1
    port = free_port()
    work = tempfile.mkdtemp(prefix="zolv_gdb_")
    script = os.path.join(work, os.path.basename(args.script))
    with open(script, "w") as f:
        f.write(text.replace("@PORT@", str(port)))

    zolv = subprocess.Popen([args.zolv, "--headless", "--cpu", args.cpu, "--gdb", str(port), args.elf],
                            cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # The stub says on standard error that it listens; then gdb may connect.
    deadline = time.time() + 20
    waiting = ""
    while time.time() < deadline and "waiting for gdb" not in waiting:
        line = zolv.stderr.readline()
        if not line:
            break
        waiting += line
    if "waiting for gdb" not in waiting:
        zolv.kill()
        print("FAIL: zolv never said it waits for gdb:\n" + waiting)
        return 1

    command = [args.gdb, "-batch", "-nx", "-ex", "set pagination off", "-ex", "set confirm off",
               "-ex", "target remote 127.0.0.1:%d" % port, "-x", script, args.elf]
    try:
        gdb = subprocess.run(command, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             timeout=60)
        output = gdb.stdout
    except subprocess.TimeoutExpired as e:
        output = (e.stdout or b"").decode() if isinstance(e.stdout, bytes) else (e.stdout or "")
        output += "\n(gdb timed out)"
    try:
        out, err = zolv.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        zolv.kill()
        out, err = zolv.communicate()
        err += "\n(zolv did not end)"
    print("---- gdb\n" + output + "---- zolv standard error\n" + waiting + err)

    failed = False
    at = 0
    for pattern in expects:
        m = re.compile(pattern, re.M).search(output, at)
        if not m:
            print("FAIL: expected, after offset %d: %s" % (at, pattern))
            failed = True
            break
        at = m.end()
    if zolv.returncode != int(status.group(1)):
        print("FAIL: zolv ended with %s, expected %s" % (zolv.returncode, status.group(1)))
        failed = True
    print("FAIL" if failed else "PASS")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
