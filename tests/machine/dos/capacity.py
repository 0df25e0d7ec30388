#!/usr/bin/env python3
"""How many directories DIRPICK.COM holds: the largest tree (measure.py's
shape: 30 in the root, the rest below them) that still opens, found by
halving, with KEYFEED resident (one key: its snapshots take little).

    capacity.py --build DIR --emulator dosbox|dosbox-x --memsize MB [--no-xms]
                [--low N] [--high N]

Not a test: it prints the figure (the tree of N directories opens, one of
N + 1 gives the out-of-memory notice).
"""
import argparse
import os
import sys
import tempfile

import dosbox_run as dr
import measure

NOTICE = "Not enough memory to read the directory tree"


def opens(build, emulator, memory, dirs, work):
    fixture = os.path.join(work, f"t{dirs}.fix")
    measure.big_fixture(fixture, dirs)
    run = dr.run_dos(os.path.join(build, "src/machine/dos/DIRPICK.COM"),
                     os.path.join(build, "tests/machine/dos/KEYFEED.COM"), fixture, keys="Esc",
                     machine="hercules", timeout=280, emulator=emulator, memory=memory)
    screen = run.screens[0]
    text = "".join(dr.GLYPHS[c & 0xFF] for c in screen.cells)
    return NOTICE not in text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, required=True)
    parser.add_argument("--memsize", type=int, default=16)
    parser.add_argument("--no-xms", action="store_true")
    parser.add_argument("--low", type=int, default=100)
    parser.add_argument("--high", type=int, default=8000)
    args = parser.parse_args()
    memory = (args.memsize, not args.no_xms)
    low, high = args.low, args.high  # low opens, high does not
    with tempfile.TemporaryDirectory(prefix="dirpick-capacity-") as work:
        if not opens(args.build, args.emulator, memory, low, work):
            sys.exit(f"{low} directories do not open")
        if opens(args.build, args.emulator, memory, high, work):
            sys.exit(f"{high} directories open")
        while high - low > 1:
            middle = (low + high) // 2
            if opens(args.build, args.emulator, memory, middle, work):
                low = middle
            else:
                high = middle
    print(f"{args.emulator} memsize={args.memsize} {'no XMS' if args.no_xms else 'XMS'}: "
          f"{low} directories open, {high} give the notice")


if __name__ == "__main__":
    main()
