#!/usr/bin/env python3
"""Timings of DIRPICK.COM in DOSBox at a fixed cycles= setting.

    measure.py --build DIR [--cycles N] [--dirs N] [--emulator dosbox|dosbox-x]
               [--no-xms] [--machines vgaonly,...] [--first-screen-only]

- start to first screen: from KEYFEED's install to the program's first
  wait for a key, on a drive of about --dirs directories (30 in the root,
  the rest spread below them; a hard disk image beyond 2,400), with XMS
  or, with --no-xms, without it (the notice, when the records do not fit
  conventional memory);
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
    parser.add_argument("--no-xms", action="store_true", help="[dos] xms=false")
    parser.add_argument("--machines", default=",".join(dr.MACHINES))
    parser.add_argument("--first-screen-only", action="store_true")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="dirpick-measure-")
    try:
        fixture = os.path.join(work, "big.fix")
        made = big_fixture(fixture, args.dirs)
        com = os.path.join(args.build, "src/machine/dos/DIRPICK.COM")
        keyfeed = os.path.join(args.build, "tests/machine/dos/KEYFEED.COM")
        measure = os.path.join(args.build, "tests/machine/dos/MEASURE.COM")
        print(f"{args.emulator}, cycles=fixed {args.cycles}, XMS {'off' if args.no_xms else 'on'}")
        for machine in args.machines.split(","):
            run = dr.run_dos(com, keyfeed, fixture, keys="Esc", machine=machine,
                             cycles=args.cycles, timeout=600, workdir=os.path.join(work, machine),
                             emulator=args.emulator, memory=(16, not args.no_xms))
            if not run.snapshot_ticks:
                raise dr.RunError(f"{machine}: no screen")
            first = (run.snapshot_ticks[0] - run.install_ticks) * TICK
            shown = "notice" if any("Not enough memory" in "".join(
                dr.GLYPHS[c & 0xFF] for c in run.screens[0].row(r))
                for r in range(run.screens[0].rows)) else "tree"
            if args.first_screen_only:
                print(f"{machine:9} {made} dirs: first screen ({shown}) after {first:.2f} s")
                continue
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
            print(f"{machine:9} {made} dirs: first screen ({shown}) after {first:.2f} s; "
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
