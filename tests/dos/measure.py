#!/usr/bin/env python3
"""Timings of DIRPICK.COM in DOSBox at a fixed cycles= setting.

    measure.py --build DIR [--cycles N] [--dirs N] [--emulator dosbox|dosbox-x]

- start to first screen: from KEYFEED's install to the program's first
  wait for a key, on a drive of about --dirs directories (30 in the root,
  the rest spread below them);
- screen save and restore: MEASURE.COM runs the screen writer's
  SaveScreen and RestoreScreen 20 times each.
Times are in the emulated machine's BIOS ticks (18.2 a second), so they
depend on the cycles setting, not on the host.
"""
import argparse
import os
import shutil
import sys
import tempfile

import dosbox_run as dr

TICK = 1 / 18.2065


def big_fixture(path, dirs):
    roots = 30
    per_root = (dirs - roots + roots - 1) // roots
    lines, made = [], roots
    lines += [f"dir C:\\D{r:03}" for r in range(roots)]
    for r in range(roots):
        for s in range(per_root):
            if made == dirs:
                break
            lines.append(f"dir C:\\D{r:03}\\S{s:03}")
            made += 1
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return made


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--cycles", type=int, default=20000)
    parser.add_argument("--dirs", type=int, default=1500)
    parser.add_argument("--emulator", choices=dr.EMULATORS, default="dosbox")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="dirpick-measure-")
    try:
        fixture = os.path.join(work, "big.fix")
        made = big_fixture(fixture, args.dirs)
        com = os.path.join(args.build, "src/machine/dos/DIRPICK.COM")
        keyfeed = os.path.join(args.build, "tests/dos/KEYFEED.COM")
        measure = os.path.join(args.build, "tests/dos/MEASURE.COM")
        print(f"{args.emulator}, cycles=fixed {args.cycles}")
        for machine in dr.MACHINES:
            run = dr.run_dos(com, keyfeed, fixture, keys="Esc", machine=machine,
                             cycles=args.cycles, timeout=600, workdir=os.path.join(work, machine),
                             emulator=args.emulator)
            if not run.snapshot_ticks:
                raise dr.RunError(f"{machine}: no screen")
            first = (run.snapshot_ticks[0] - run.install_ticks) * TICK
            ydir = os.path.join(work, machine + "-m", "y")
            os.makedirs(ydir)
            shutil.copy(measure, os.path.join(ydir, "MEASURE.COM"))
            with open(os.path.join(ydir, "RUN.BAT"), "w", newline="") as f:
                f.write("@echo off\r\nY:\\MEASURE.COM Y:\\M.TXT\r\n")
            dr.run_dosbox(os.path.join(work, machine + "-m"), machine, args.cycles, {}, 300,
                          args.emulator)
            words = open(os.path.join(ydir, "M.TXT")).read().split()
            numbers = dict(zip(words[0::2], map(int, words[1::2])))
            rounds = numbers["rounds"]
            print(f"{machine:9} {made} dirs: first screen after {first:.2f} s; "
                  f"save {numbers['save'] * TICK / rounds * 1000:.0f} ms, "
                  f"restore {numbers['restore'] * TICK / rounds * 1000:.0f} ms each")
    except (dr.RunError, OSError, KeyError) as error:
        print(f"measure: {error}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
