#!/usr/bin/env python3
"""DIRPICK.COM started with little conventional memory left, at the
boundaries its build gives (no XMS).

    low_memory.py --build DIR --emulator dosbox|dosbox-x [--out DIR]

KEYFEED takes conventional memory until the largest free block holds L
paragraphs, as a resident program that leaves little would. The program
needs P paragraphs for its own block (__program_paragraphs of its ELF:
code, data, .bss, stack) and, behind the memory control block DOS puts
after it, one record of R paragraphs for each node (DirNode: 340 bytes)
of the tree (worked.fix: the root and six directories):
  L = P - 1              "DIRPICK: not enough memory." and exit code 2
  L = P                  the out-of-memory notice (no room for a node)
  L = P + R * 7          the notice (one paragraph short of the tree)
  L = P + 1 + R * 7      the tree
And with XMS nearly full (all taken but 0 or 10 KB: 0 or 30 nodes, fewer
than the 64 its window would cost) and room for exactly 100 nodes in
conventional memory (L = P + 1 + R * 100), a tree of 100 nodes opens: a
block that small is not worth its window. Every run also gives back all
it took (KEYFEED's before and after). Exit status 0 when all holds, 1
when not, 2 when a run failed.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

import dosbox_run as dr
import measure

FIXTURE = os.path.join(dr.SOURCE, "tests", "scenarios", "fixtures", "worked.fix")
NODES = 7
WIDE_NODES = 100  # the root and 99 directories (measure.py's shape)
NOTICE = "Not enough memory to read the directory tree on C: Press any key."
REFUSAL = "DIRPICK: not enough memory."
TREE = "Navigate tree"


def record_paragraphs():
    """A node's record in paragraphs, from the size the emulated PC's
    node memory is laid out for (the program's DirNode)."""
    text = open(os.path.join(dr.SOURCE, "src/machine/emulated/pc/node_pool.hpp")).read()
    size = int(re.search(r"ProgramNodeLayout\{(\d+),", text).group(1))
    return (size + 15) // 16


def program_paragraphs(elf):
    out = subprocess.run(["nm", elf], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"([0-9a-f]+) A __program_paragraphs", out).group(1), 16)


def shows(screen, text):
    return screen and any(text in "".join(dr.GLYPHS[c & 0xFF] for c in screen.row(r))
                          for r in range(screen.rows))


def run_case(build, emulator, leave, workdir, xms_kb=None):
    fixture = FIXTURE
    if xms_kb is not None:
        os.makedirs(workdir, exist_ok=True)
        fixture = os.path.join(workdir, "wide.fix")
        measure.big_fixture(fixture, WIDE_NODES - 1)
    return dr.run_dos(os.path.join(build, "src/machine/dos/DIRPICK.COM"),
                      os.path.join(build, "tests/machine/dos/KEYFEED.COM"), fixture,
                      keys="Esc", machine="hercules", workdir=workdir,
                      elf=os.path.join(build, "src/machine/dos/dirpick_com.elf"),
                      emulator=emulator, memory=(16, xms_kb is not None),
                      setup=dr.CallerSetup(leave_paragraphs=leave, leave_xms_kb=xms_kb))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, required=True)
    parser.add_argument("--out", help="keep the runs here")
    args = parser.parse_args()
    p = program_paragraphs(os.path.join(args.build, "src/machine/dos/dirpick_com.elf"))
    r = record_paragraphs()
    cases = [(p - 1, None, "refusal"), (p, None, "notice"), (p + r * NODES, None, "notice"),
             (p + 1 + r * NODES, None, "tree"),
             (p + 1 + r * WIDE_NODES, 0, "tree"), (p + 1 + r * WIDE_NODES, 10, "tree")]
    work = args.out or tempfile.mkdtemp(prefix="dirpick-low-memory-")
    problems = []
    try:
        for leave, xms_kb, expected in cases:
            run = run_case(args.build, args.emulator, leave,
                           os.path.join(work, f"{leave}-{xms_kb}"), xms_kb)
            first = run.screens[0] if run.screens else None
            if expected == "refusal":
                got = "refusal" if (run.exit == 2 and not run.screens
                                    and shows(run.final, REFUSAL)) else "not the refusal"
            elif shows(first, NOTICE):
                got = "notice"
            elif shows(first, TREE):
                got = "tree"
            else:
                got = f"exit {run.exit}, {len(run.screens)} screens"
            xms = "" if xms_kb is None else f", {xms_kb} KB of XMS"
            print(f"{leave * 16} bytes free ({leave} paragraphs; the program's block {p}){xms}: "
                  f"{got}")
            if got != expected:
                problems.append(f"{leave} paragraphs{xms}: {got}, expected the {expected}")
            problems += [f"{leave} paragraphs: {m}" for m in run.memory_problems()]
    except (dr.RunError, OSError) as error:
        print(f"low_memory ({args.emulator}): {error}", file=sys.stderr)
        return 2
    return dr.finish(f"low_memory ({args.emulator})", problems, work, args.out, "holds")


if __name__ == "__main__":
    sys.exit(main())
