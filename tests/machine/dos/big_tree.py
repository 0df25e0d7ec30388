#!/usr/bin/env python3
"""DIRPICK.COM on a hard disk of 6,000 directories, more than conventional
memory holds (each record takes 352 bytes of it), and of 2,750.

    big_tree.py --build DIR --emulator dosbox|dosbox-x CASE [--out DIR]

CASE:
  xms      16 MB with XMS: the records go to extended memory and the tree
           opens, screen for screen as on the emulated PC (conform.py),
           down to a directory far into the list and Enter there;
  no-xms   [dos] xms=false: the out-of-memory notice, and the key that
           ended it left waiting;
  full     2 MB with XMS, of which under 1 MB is free: extended and
           conventional memory both run out, and the notice shows;
  mixed    2 MB with XMS and 2,750 directories: extended memory fills up
           and conventional memory takes the rest; the tree opens as in
           xms, its nodes in both memories.
Every case also checks that the free XMS after the run is what it was
before. Exit status 0 when all holds, 1 when not, 2 when a run failed.
"""
import argparse
import os
import sys
import tempfile

import conform
import dosbox_run as dr
import measure

DIRECTORIES = 6000
# With 2 MB, DOSBox 0.74's XMS holds 2,520 nodes and DOSBox-X's 1,745;
# both memories together, beside KEYFEED and its snapshots of MIXED_KEYS,
# about 3,800 and 2,950.
MIXED = 2750
NOTICE = "Not enough memory to read the directory tree on C: Press any key."
# Down past the first page, up again, and Enter: the list is walked both
# ways through records that are no longer in the window.
KEYS = " ".join(["Down"] * 40 + ["Up"] * 3 + ["Enter"])
MIXED_KEYS = " ".join(["Down"] * 20 + ["Up"] * 3 + ["Enter"])


def notice_case(build, emulator, fixture, memory, workdir):
    run = dr.run_dos(os.path.join(build, "src/machine/dos/DIRPICK.COM"),
                     os.path.join(build, "tests/machine/dos/KEYFEED.COM"), fixture, keys="x",
                     machine="vgaonly", timeout=240, workdir=workdir,
                     elf=os.path.join(build, "src/machine/dos/dirpick_com.elf"),
                     emulator=emulator, memory=memory)
    problems = run.memory_problems()
    if not run.screens:
        return problems + ["no screen was taken"]
    rows = ["".join(dr.GLYPHS[c & 0xFF] for c in run.screens[0].row(r))
            for r in range(run.screens[0].rows)]
    if not any(NOTICE in row for row in rows):
        problems.append("the first screen shows no out-of-memory notice:\n" + "\n".join(rows))
    if run.exit != 0:
        problems.append(f"exit code {run.exit}")
    if run.waiting != [dr.key_word("x")]:
        problems.append(f"keys left waiting: {run.waiting}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, required=True)
    parser.add_argument("--emu", help="dirpick-emu (default: in the build folder)")
    parser.add_argument("--out", help="keep the runs here")
    parser.add_argument("case", choices=("xms", "no-xms", "full", "mixed"))
    args = parser.parse_args()
    work = args.out or tempfile.mkdtemp(prefix=f"dirpick-big-{args.case}-")
    os.makedirs(work, exist_ok=True)
    try:
        fixture = os.path.join(work, "big.fix")
        made = measure.big_fixture(fixture, MIXED if args.case == "mixed" else DIRECTORIES)
        if args.case in ("xms", "mixed"):
            problems, _ = conform.conform(
                args.build, f"big{made}", "vgaonly", os.path.join(work, "run"),
                emu=args.emu, emulator=args.emulator,
                scenario=["--fixture", fixture, "--keys", KEYS if args.case == "xms" else MIXED_KEYS],
                memory=(16, True) if args.case == "xms" else (2, True))
        else:
            memory = (16, False) if args.case == "no-xms" else (2, True)
            problems = notice_case(args.build, args.emulator, fixture, memory,
                                   os.path.join(work, "run"))
    except (dr.RunError, OSError) as error:
        print(f"big_tree {args.case} ({args.emulator}): {error}", file=sys.stderr)
        return 2
    return dr.finish(f"big_tree {args.case} ({args.emulator})", problems, work, args.out, "holds")


if __name__ == "__main__":
    sys.exit(main())
