#!/usr/bin/env python3
"""dirpick's resident memory as a drive is read again and again.

    bench/reread_memory.py BUILD [--folders 101000] [--shape wide|deep]
                           [--reads 20]

BUILD is a build folder (build/release). dirpick runs in a pseudo-terminal
of 80 x 25 with the tree (made once under $DIRPICK_BENCH_DIR, as
bench/peers.py makes it) as its only drive. Its resident size (VmRSS) is
read at the first screen of the tree, then after each of READS presses of
"." (hidden folders shown or not: every drive read again), then after
READS times F10 and the same drive letter. A read is over when the
program has used no CPU time for half a second. Not a test: it prints the
figures (MB) after the first, the tenth and the last read of each kind.
"""
import argparse
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peers  # noqa: E402

F10 = b"\x1b[21~"


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def drain(fd, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                os.read(fd, 65536)
            except OSError:
                return


def settle(pid, fd):
    """Waits until the program has used no CPU for half a second."""
    last, quiet = cpu_ticks(pid), time.monotonic()
    while time.monotonic() - quiet < 0.5:
        drain(fd, 0.1)
        now = cpu_ticks(pid)
        if now != last:
            last, quiet = now, time.monotonic()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--folders", type=int, default=101000)
    ap.add_argument("--shape", default="wide", choices=("wide", "deep"))
    ap.add_argument("--reads", type=int, default=20)
    args = ap.parse_args()
    tree = peers.make_tree(args.shape, args.folders)
    dirpick = os.path.join(args.build, "src", "host", "dirpick")
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        os.execvp(dirpick, [dirpick, "--drive", "C=" + tree, tree])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    try:
        settle(pid, fd)
        print("%s %d folders, %s" % (args.shape, args.folders, peers.load()))
        print("first screen: %.1f MB" % rss_mb(pid))
        for name, keys in (("'.'", b"."), ("F10 C", F10 + b"c")):
            figures = []
            for _ in range(args.reads):
                os.write(fd, keys)
                settle(pid, fd)
                figures.append(rss_mb(pid))
            shown = ", ".join("%d: %.1f MB" % (n, figures[n - 1])
                              for n in (1, 10, args.reads) if n <= len(figures))
            print("after reads with %s: %s" % (name, shown))
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)


if __name__ == "__main__":
    main()
