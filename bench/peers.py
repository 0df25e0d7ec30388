#!/usr/bin/env python3
"""dirpick's scan beside find, fd, tree and ncdu, whole process against
whole process, warm cache, in the same run.

    bench/peers.py BUILD/bench/dirpick_scan [--cpus 0,1] [--rounds 5]

Makes (once, kept under $DIRPICK_BENCH_DIR, default /tmp/dirpick-bench)
wide and deep trees of 10k, 100k and 300k folders and a copy of /usr/share
(hard links where it can), runs every command once to warm the cache, then
each in turn for the rounds, and prints the median wall time of each, the
ratio dirpick / peer, and the median peak memory (RSS). --cpus runs every
command under taskset on those CPUs only. Not a test: timings depend on the
machine and on what else runs on it.
"""
import argparse
import collections
import os
import shutil
import statistics
import subprocess
import sys
import time

BASE = os.environ.get("DIRPICK_BENCH_DIR", "/tmp/dirpick-bench")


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("scan", help="the dirpick_scan program")
    ap.add_argument("--cpus", help="taskset CPU list, for example 0,1")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--sizes", default="10000,100000,300000")
    args = ap.parse_args()
    prefix = ["taskset", "-c", args.cpus] if args.cpus else []
    fd = shutil.which("fdfind") or shutil.which("fd")
    trees = []
    for count in [int(n) for n in args.sizes.split(",")]:
        for shape in ("wide", "deep"):
            trees.append(("%s %dk" % (shape, count // 1000),
                          make_tree(shape, count)))
    trees.append(("copy of /usr/share", copy_of("/usr/share")))

    peers = collections.OrderedDict([
        ("dirpick", lambda d: [os.path.abspath(args.scan), d]),
        ("find", lambda d: ["find", d, "-xdev", "-type", "d"]),
        ("fd", lambda d: [fd, "-t", "d", "-u", ".", d]),
        ("tree -d", lambda d: ["tree", "-d", d]),
        ("ncdu", lambda d: ["ncdu", "-x", "-0", "-o", "/dev/null", d]),
    ])
    cpus = args.cpus or "all %d" % os.cpu_count()
    print("CPUs: %s; %d rounds, median; warm cache" % (cpus, args.rounds))
    print()
    print("| tree | dirpick s | / find | / fd | / tree -d | / ncdu "
          "| RSS MB dirpick | find | fd |")
    print("|---|---|---|---|---|---|---|---|---|")
    for label, tree in trees:
        times = collections.defaultdict(list)
        rss = collections.defaultdict(list)
        for name, cmd in peers.items():
            run(prefix + cmd(tree))  # warm the cache
        for _ in range(args.rounds):
            for name, cmd in peers.items():
                wall, peak = run(prefix + cmd(tree))
                times[name].append(wall)
                rss[name].append(peak)
        med = {n: statistics.median(times[n]) for n in peers}
        mem = {n: statistics.median(rss[n]) for n in peers}
        ours = med["dirpick"]
        print("| %s | %.3f | %.2f | %.2f | %.2f | %.2f | %.0f | %.0f | %.0f |"
              % (label, ours, ours / med["find"], ours / med["fd"],
                 ours / med["tree -d"], ours / med["ncdu"], mem["dirpick"],
                 mem["find"], mem["fd"]))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
