#!/usr/bin/env python3
"""dirpick's first screen beside find, fd, tree and ncdu, whole process
against whole process, warm cache, in the same run; and its keys.

    bench/peers.py BUILD [--cpus 0,1] [--rounds 5] [--sizes 10000,100000]
                   [--peers find,fd] [--shapes wide,deep] [--cold]

BUILD is a build folder (build/release): dirpick itself runs in a
pseudo-terminal of 80 x 25 on the tree as its only drive, and is timed
from its start to its first screen of the tree (the key help's text in
its output); its peak memory (VmHWM) is read then. Beside it, in the same
rounds: find DIR -xdev -type d, fd -u -t d . DIR with all its threads and
with -j1, tree -d DIR and ncdu, all writing to /dev/null; their peak
memory from GNU time; and dirpick started in the tree's last folder
(dirpick_keys --last finds it), its first screen beside the one at the
root. Each round runs every command once, in an order turned by one place
each round. Then BUILD/bench/dirpick_keys times the keys (the first key
after the first screen, Down, PgDn, End, letters, a click, the search
line's jump) on the trees of 100k folders and more. --cold empties the
page cache (echo 3 > /proc/sys/vm/drop_caches, as root) before every run.

Makes (once, kept under $DIRPICK_BENCH_DIR, default /tmp/dirpick-bench)
wide and deep trees of the sizes asked for (10k, 100k and 300k folders) and a copy of /usr/share
(hard links where it can). Without --cpus it measures twice: on all cores
and on CPUs 0 and 1 (taskset). Not a test: timings depend on the machine
and on what else runs on it, so it prints the load average with each
table.
"""
import argparse
import collections
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import termios
import fcntl
import time

BASE = os.environ.get("DIRPICK_BENCH_DIR", "/tmp/dirpick-bench")
FIRST_SCREEN = b"Navigate tree"


def name_of(i):
    digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    name = ""
    while True:
        name = digits[i % 36] + name
        i //= 36
        if i == 0:
            return "D" + name


def make_tree(shape, count):
    """The same trees as bench/tree_maker.cpp makes."""
    folder = os.path.join(BASE, "%s-%d" % (shape, count))
    tree = os.path.join(folder, "tree")
    if os.path.exists(os.path.join(folder, "complete")):
        return tree
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(tree)
    made = 0
    if shape == "wide":
        top = 100
        each = (count - top) // top
        for t in range(top):
            parent = os.path.join(tree, name_of(t))
            os.mkdir(parent)
            made += 1
            for c in range(each):
                if made >= count:
                    break
                os.mkdir(os.path.join(parent, name_of(c)))
                made += 1
        extra = 0
        while made < count:
            os.mkdir(os.path.join(tree, name_of(0), name_of(each + extra)))
            extra += 1
            made += 1
    else:
        level = collections.deque([tree])
        while made < count:
            parent = level.popleft()
            for c in range(3):
                if made >= count:
                    break
                child = os.path.join(parent, name_of(c))
                os.mkdir(child)
                level.append(child)
                made += 1
    with open(os.path.join(tree, "complete"), "w") as f:
        f.write("%d\n" % count)
    with open(os.path.join(folder, "complete"), "w") as f:
        f.write("\n")
    return tree


def copy_of(source):
    folder = os.path.join(BASE, "copy" + source.replace("/", "-"))
    tree = os.path.join(folder, "tree")
    if os.path.exists(os.path.join(folder, "complete")):
        return tree
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    if subprocess.run(["cp", "-al", source, tree],
                      stderr=subprocess.DEVNULL).returncode != 0:
        shutil.rmtree(tree, ignore_errors=True)
        subprocess.run(["cp", "-a", source, tree], check=False,
                       stderr=subprocess.DEVNULL)
    with open(os.path.join(folder, "complete"), "w") as f:
        f.write("\n")
    return tree


def run(command):
    """Wall seconds and peak RSS (MB) of one run, output to /dev/null.

    The peak memory comes from GNU time: a child forked from Python would
    count Python's own memory as its peak."""
    with open(os.devnull, "wb") as null:
        report = os.path.join(BASE, "time.out")
        start = time.monotonic()
        status = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", report]
                                 + command, stdout=null, stderr=null)
        wall = time.monotonic() - start
    if status != 0:
        sys.exit("failed (%d): %s" % (status, " ".join(command)))
    with open(report) as f:
        return wall, int(f.read().split()[-1]) / 1024.0


def first_screen(command):
    """Seconds from the start of dirpick in a pty to its first screen of
    the tree, and its peak RSS (MB) then; it is ended with Esc."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        os.execvp(command[0], command)
    start = time.monotonic()
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    seen = b""
    wall = None
    peak = 0.0
    while wall is None:
        ready, _, _ = select.select([fd], [], [], 60)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        seen = seen[-64:] + chunk
        if FIRST_SCREEN in seen:
            wall = time.monotonic() - start
            with open("/proc/%d/status" % pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = int(line.split()[1]) / 1024.0
    try:
        os.write(fd, b"\x1b")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.2)
            if ready:
                try:
                    if not os.read(fd, 65536):
                        break
                except OSError:
                    break
            if os.waitpid(pid, os.WNOHANG)[0] == pid:
                pid = 0
                break
    finally:
        if pid:
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
        os.close(fd)
    if wall is None:
        sys.exit("no first screen: %s" % " ".join(command))
    return wall, peak


def folders_in(tree):
    out = subprocess.run(["find", tree, "-xdev", "-type", "d"],
                         stdout=subprocess.PIPE, check=True).stdout
    return out.count(b"\n")


def size_label(count):
    if count >= 1000000 and count % 1000000 == 0:
        return "%dM" % (count // 1000000)
    return "%dk" % (count // 1000)


def load():
    return "load average %.1f" % os.getloadavg()[0]


def last_folder(args, tree):
    keys = os.path.join(args.build, "bench", "dirpick_keys")
    return subprocess.run([keys, "--last", tree], stdout=subprocess.PIPE,
                          check=True, text=True).stdout.strip()


def drop_caches():
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")


def screen_table(args, trees, cpus):
    prefix = ["taskset", "-c", cpus] if cpus else []
    fd = shutil.which("fdfind") or shutil.which("fd")
    dirpick = os.path.join(args.build, "src", "host", "dirpick")
    last = {tree: last_folder(args, tree) for _, tree, _ in trees}
    peers = collections.OrderedDict([
        ("dirpick", lambda d: prefix + [dirpick, "--drive", "C=" + d, d]),
        ("dirpick last", lambda d: prefix + [dirpick, "--drive", "C=" + d,
                                             last[d]]),
        ("find", lambda d: prefix + ["find", d, "-xdev", "-type", "d"]),
        ("fd", lambda d: prefix + [fd, "-u", "-t", "d", ".", d]),
        ("fd -j1", lambda d: prefix + [fd, "-j1", "-u", "-t", "d", ".", d]),
        ("tree -d", lambda d: prefix + ["tree", "-d", d]),
        ("ncdu", lambda d: prefix + ["ncdu", "-x", "-0", "-o", "/dev/null",
                                     d]),
    ])
    names = [n for n in peers
             if n.startswith("dirpick") or n.split()[0] in args.peers]
    print("%s; %d rounds, the order turned each round, medians; %s cache; "
          "%s at the start"
          % ("CPUs " + cpus if cpus else "all %d CPUs" % os.cpu_count(),
             args.rounds, "cold" if args.cold else "warm", load()))
    print()
    others = [n for n in names if not n.startswith("dirpick")]
    print("| tree | folders | dirpick s | last folder / root | "
          + " | ".join("/ " + n for n in others)
          + " | dirpick B/folder | find MB | fd MB | load |")
    print("|---|---|---|---|" + "---|" * len(others) + "---|---|---|---|")
    for label, tree, count in trees:
        times = collections.defaultdict(list)
        rss = collections.defaultdict(list)
        measure = {n: (first_screen if n.startswith("dirpick") else run)
                   for n in names}
        if not args.cold:
            for name in names:
                measure[name](peers[name](tree))  # warm the cache
        for r in range(args.rounds):
            for name in names[r % len(names):] + names[:r % len(names)]:
                if args.cold:
                    drop_caches()
                wall, peak = measure[name](peers[name](tree))
                times[name].append(wall)
                rss[name].append(peak)
        med = {n: statistics.median(times[n]) for n in names}
        mem = {n: statistics.median(rss[n]) for n in names}
        ours = med["dirpick"]
        print("| %s | %d | %.3f | %.2f | " % (label, count, ours,
                                            med["dirpick last"] / ours)
              + " | ".join("%.2f" % (ours / med[n]) for n in others)
              + " | %.0f | %s | %s | %.1f |"
              % (mem["dirpick"] * 1048576 / count,
                 "%.0f" % mem["find"] if "find" in mem else "-",
                 "%.0f" % mem["fd"] if "fd" in mem else "-",
                 os.getloadavg()[0]))
        sys.stdout.flush()
    print()
    print("(%s at the end)" % load())
    print()


def key_table(args, trees):
    keys = os.path.join(args.build, "bench", "dirpick_keys")
    print("Keys on the emulated PC, from the key to the program's next wait "
          "(dirpick_keys; %s):" % load())
    print()
    print("| tree | key | count | median ms | p90 ms | max ms | load |")
    print("|---|---|---|---|---|---|---|")
    for label, tree, count in trees:
        if count < 100000:
            continue
        out = subprocess.run([keys, tree], stdout=subprocess.PIPE,
                             check=True, text=True).stdout
        for line in out.splitlines():
            if line.startswith("index of names:"):
                index = int(line.split()[3])
                print("| %s | index of names | %.1f MB, %.1f B/folder | | | | |"
                      % (label, index / 1048576.0, index / count))
                continue
            kind, rest = line[:12].strip(), line[12:].split()
            print("| %s | %s | %s | %s | %s | %s | %.1f |"
                  % (label, kind, rest[0][2:], rest[2], rest[5], rest[8],
                     os.getloadavg()[0]))
    print()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="the build folder, for example "
                    "build/release")
    ap.add_argument("--cpus", help="taskset CPU list, for example 0,1")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--sizes", default="10000,100000,300000")
    ap.add_argument("--no-keys", action="store_true")
    ap.add_argument("--peers", default="find,fd,tree,ncdu",
                    help="the peers beside dirpick, of find,fd,tree,ncdu")
    ap.add_argument("--shapes", default="wide,deep,usr")
    ap.add_argument("--cold", action="store_true")
    args = ap.parse_args()
    args.peers = args.peers.split(",")
    shapes = args.shapes.split(",")
    trees = []
    for count in [int(n) for n in args.sizes.split(",")]:
        for shape in ("wide", "deep"):
            if shape not in shapes:
                continue
            tree = make_tree(shape, count)
            trees.append(("%s %s" % (shape, size_label(count)), tree,
                          folders_in(tree)))
    if "usr" in shapes:
        share = copy_of("/usr/share")
        trees.append(("copy of /usr/share", share, folders_in(share)))
    for cpus in ([args.cpus] if args.cpus else [None, "0,1"]):
        screen_table(args, trees, cpus)
    if not args.no_keys:
        key_table(args, trees)


if __name__ == "__main__":
    main()
