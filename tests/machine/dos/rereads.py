#!/usr/bin/env python3
"""Reading a drive again costs no more node memory than the first read.

    rereads.py --build DIR --emulator dosbox|dosbox-x CASE [--out DIR]

CASE:
  nodes    NODES.COM takes node memory to its last record and gives it
           back (NodeFreeAll), twenty times, with 4 MB (XMS and
           conventional memory), then with all of XMS taken but 0, 10,
           20 and 40 KB: every read takes as many records as the first,
           the largest free blocks after are those before, and a nearly
           full XMS never holds fewer records than none (its window costs
           64 records of conventional memory, so a block of fewer is not
           used);
  f10      640 KB without XMS and a drive of 900 directories, more than
           half of what fits: F10 and the same drive twenty times, then
           Down Enter, screen for screen as on the emulated PC, and the
           largest free conventional block after the program what it was
           before.
Exit status 0 when all holds, 1 when not, 2 when a run failed.
"""
import argparse
import os
import re
import shutil
import sys
import tempfile

import conform
import dosbox_run as dr
import measure

F10_DIRECTORIES = 900
F10_KEYS = " ".join(["F10 c"] * 20 + ["Down Enter"])
# All XMS taken but this many KB; None: XMS as the machine has it.
LEAVE_KB = (None, 0, 10, 20, 40)
WINDOW_RECORDS = 64


def node_runs(build, emulator, workdir):
    ydir = os.path.join(workdir, "y")
    os.makedirs(ydir, exist_ok=True)
    shutil.copy(os.path.join(build, "tests/machine/dos/NODES.COM"), ydir)
    lines = ["@echo off"]
    for i, leave in enumerate(LEAVE_KB):
        extra = "" if leave is None else f" {leave}"
        lines.append(f"{dr.RESULTS_DRIVE}:\\NODES.COM {dr.RESULTS_DRIVE}:\\R{i}.TXT{extra}")
    with open(os.path.join(ydir, "RUN.BAT"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    dr.run_dosbox(workdir, "vgaonly", 200000, {}, 240, emulator, memory=(4, True))
    reports = []
    for i in range(len(LEAVE_KB)):
        path = os.path.join(ydir, f"R{i}.TXT")
        if not os.path.exists(path):
            raise dr.RunError(f"NODES.COM wrote no {path}")
        reports.append(open(path, encoding="ascii").read())
    return reports


def parse_report(text):
    memory = {m[0]: (int(m[1]), int(m[2]))
              for m in re.findall(r"(before|after) conv (\d+) xms (\d+)", text)}
    reads = [int(n) for n in re.findall(r"read \d+ nodes (\d+)", text)]
    if set(memory) != {"before", "after"} or len(reads) != 20:
        raise dr.RunError(f"NODES.COM's report is not complete:\n{text}")
    return memory, reads


def nodes_case(build, emulator, workdir):
    problems, counts = [], {}
    for leave, text in zip(LEAVE_KB, node_runs(build, emulator, workdir)):
        memory, reads = parse_report(text)
        what = "XMS as found" if leave is None else f"{leave} KB of XMS left"
        print(f"{what}: {reads[0]} records a read; before {memory['before']}, "
              f"after {memory['after']} (paragraphs, KB)")
        if len(set(reads)) != 1:
            problems.append(f"{what}: records a read {reads}")
        if memory["before"] != memory["after"]:
            problems.append(f"{what}: free memory before {memory['before']}, after {memory['after']}")
        if reads[0] == 0:
            problems.append(f"{what}: no record at all")
        counts[leave] = reads[0]
    none = counts[0]
    for leave in (10, 20):
        if counts[leave] < none:
            problems.append(f"{leave} KB of XMS left hold {counts[leave]} records, "
                            f"fewer than with no XMS ({none})")
    if counts[40] <= none:
        problems.append(f"40 KB of XMS left hold {counts[40]} records, no more than with no "
                        f"XMS ({none}): a block of more records than the window was not used")
    if counts[None] <= counts[40]:
        problems.append(f"all XMS holds {counts[None]} records, no more than 40 KB ({counts[40]})")
    return problems


def f10_case(build, emulator, emu, workdir):
    fixture = os.path.join(workdir, "f10.fix")
    measure.big_fixture(fixture, F10_DIRECTORIES)
    problems, _ = conform.conform(
        build, "rereads", "vgaonly", os.path.join(workdir, "run"), emu=emu,
        emulator=emulator, scenario=["--fixture", fixture, "--keys", F10_KEYS],
        memory=(16, False))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, required=True)
    parser.add_argument("--emu", help="dirpick-emu (default: in the build folder)")
    parser.add_argument("--out", help="keep the runs here")
    parser.add_argument("case", choices=("nodes", "f10"))
    args = parser.parse_args()
    work = args.out or tempfile.mkdtemp(prefix=f"dirpick-rereads-{args.case}-")
    os.makedirs(work, exist_ok=True)
    try:
        if args.case == "nodes":
            problems = nodes_case(args.build, args.emulator, work)
        else:
            problems = f10_case(args.build, args.emulator, args.emu, work)
    except (dr.RunError, OSError) as error:
        print(f"rereads {args.case} ({args.emulator}): {error}", file=sys.stderr)
        return 2
    return dr.finish(f"rereads {args.case} ({args.emulator})", problems, work, args.out, "holds")


if __name__ == "__main__":
    sys.exit(main())
