#!/usr/bin/env python3
"""DIRPICK.COM gives its extended and conventional memory back on every
way out.

    xms_release.py --build DIR --emulator dosbox|dosbox-x [--runs N] [--out DIR]

One DOS session runs the program N times (default 100), taking in turn
each way out: Enter, Esc, Ctrl-Break in the tree and at the drive
prompt, the notice of a drive without subdirectories, and a second drive
read before Enter. KEYFEED notes the free XMS and the largest free block
of conventional memory before and after each run; DOS's MEM says the XMS
before the first and after the last (DOSBox 0.74 only: the DOSBox-X build
has no MEM), and all must agree; the conventional block also from the
first run of each way to its last (a way's script sets the room KEYFEED's
snapshots take), so that KEYFEED itself leaves nothing behind either. Exit status 0 when
they do, 1 when not, 2 when the session failed.
"""
import argparse
import os
import re
import shutil
import sys
import tempfile

import dosbox_run as dr
import fixture_image

FIXTURE = os.path.join(dr.SOURCE, "tests", "scenarios", "fixtures", "drives.fix")
WAYS = [  # keys, the exit code they end with
    ("Down Enter", 0),
    ("Esc", 0),
    ("Down BiosBreak", 255),
    ("F10 q BiosBreak BiosBreak", 255),
    ("F10 f Space", 0),
    ("F10 d Down Enter", 0),
]
MEM_FREE_XMS = re.compile(r"(\d+) Kb free extended memory")


def session(runs, emulator):
    """RUN.BAT: every run from C:\\WORK, its plan by way, its result by
    number."""
    y = dr.RESULTS_DRIVE
    lines = ["@echo off"]
    if emulator == "dosbox":
        lines.append(f"MEM>{y}:\\MEM0.TXT")
    for number in range(runs):
        way = number % len(WAYS)
        lines += ["C:", "CD \\WORK", f"{y}:\\KEYFEED.COM I {y}:\\PLAN{way}.BIN",
                  f"{y}:\\KEYFEED.COM M", f"{y}:\\DIRPICK.COM", f"{y}:\\KEYFEED.COM D {y}:\\R{number:03}.BIN CD"]
    if emulator == "dosbox":
        lines.append(f"MEM>{y}:\\MEM1.TXT")
    return "\r\n".join(lines) + "\r\n"


def mem_free_xms(path):
    """MEM leaves the line out when no extended memory is free."""
    found = MEM_FREE_XMS.search(open(path, encoding="ascii", errors="replace").read())
    return int(found.group(1)) if found else 0


def check(ydir, runs, emulator):
    problems, first, last = [], None, None
    conv_first, conv_last = {}, {}  # by way
    for number in range(runs):
        keys, code = WAYS[number % len(WAYS)]
        run = dr.parse_result(open(os.path.join(ydir, f"R{number:03}.BIN"), "rb").read())
        if run.fault:
            raise dr.RunError(dr.fault_message("DIRPICK.COM", run.fault, ydir))
        if run.xms_before == dr.NO_XMS:
            problems.append(f"run {number + 1}: no XMS driver")
        problems += [f"run {number + 1} ({keys}): {p}" for p in run.memory_problems()]
        if run.exit != code:
            problems.append(f"run {number + 1} ({keys}): exit code {run.exit}, expected {code}")
        first = run.xms_before if first is None else first
        last = run.xms_after
        conv_first.setdefault(keys, run.conv_before)
        conv_last[keys] = run.conv_after
    print(f"free XMS before the first run {first} KB, after run {runs} {last} KB (KEYFEED)")
    for keys, before in conv_first.items():
        after = conv_last[keys]
        print(f"largest free conventional block ({keys}): {before * 16} bytes before its "
              f"first run, {after * 16} after its last (KEYFEED)")
        if before != after:
            problems.append(f"largest free conventional block ({keys}) {before * 16} bytes "
                            f"before its first run, {after * 16} after its last")
    if emulator == "dosbox":
        before = mem_free_xms(os.path.join(ydir, "MEM0.TXT"))
        after = mem_free_xms(os.path.join(ydir, "MEM1.TXT"))
        print(f"free XMS before the first run {before} KB, after run {runs} {after} KB (MEM)")
        if (before, after) != (first, first):
            problems.append(f"MEM says {before} KB free before, {after} KB after; "
                            f"KEYFEED {first} KB")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, required=True)
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--out", help="keep the session here")
    args = parser.parse_args()
    work = args.out or tempfile.mkdtemp(prefix="dirpick-xms-")
    ydir = os.path.join(work, "y")
    os.makedirs(ydir, exist_ok=True)
    try:
        fixture = fixture_image.parse_fixture(open(FIXTURE, encoding="utf-8").read(), FIXTURE)
        images = fixture_image.build_images(fixture, os.path.join(work, "img"))
        shutil.copy(os.path.join(args.build, "src/machine/dos/DIRPICK.COM"), ydir)
        shutil.copy(os.path.join(args.build, "tests/machine/dos/KEYFEED.COM"), ydir)
        for way, (keys, _) in enumerate(WAYS):
            dr.write_plan(os.path.join(ydir, f"PLAN{way}.BIN"), dr.key_words(keys), [], 25,
                          None, [0, 0, 0, 0])
        with open(os.path.join(ydir, "RUN.BAT"), "w", newline="") as f:
            f.write(session(args.runs, args.emulator))
        # The monochrome machine: no retrace waits, so the runs are quick.
        dr.run_dosbox(work, "hercules", 20000, images, 240, args.emulator)
        problems = check(ydir, args.runs, args.emulator)
    except (dr.RunError, OSError) as error:
        print(f"xms_release ({args.emulator}): {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    print(f"xms_release ({args.emulator}): {args.runs} runs, "
          f"{'%d problems (session in %s)' % (len(problems), work) if problems else 'all given back'}")
    if not problems and not args.out:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
