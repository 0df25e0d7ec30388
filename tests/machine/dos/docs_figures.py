#!/usr/bin/env python3
"""The figures docs/DOS.md gives for DIRPICK.COM are those of the build.

    docs_figures.py --build DIR

Its table "Figures of this build" and the prose that repeats them: the
size of DIRPICK.COM and of the program's block (to the nearest KB), a
node's record in conventional and in extended memory (from the DirNode
size the emulated PC's node memory is laid out for), the window and the
largest extended memory block (src/machine/dos/nodes.cpp). Exit status 0
when every figure agrees, 1 when not.
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))


def constant(path, pattern):
    text = open(os.path.join(SOURCE, path), encoding="utf-8").read()
    return int(re.search(pattern, text).group(1), 0)


def figures(build):
    com = os.path.join(build, "src/machine/dos/DIRPICK.COM")
    elf = os.path.join(build, "src/machine/dos/dirpick_com.elf")
    symbols = subprocess.run(["nm", elf], capture_output=True, text=True, check=True).stdout
    paragraphs = int(re.search(r"([0-9a-f]+) A __program_paragraphs", symbols).group(1), 16)
    node = constant("src/machine/emulated/pc/node_pool.hpp", r"ProgramNodeLayout\{(\d+),")
    slots = constant("src/machine/dos/nodes.cpp", r"uint16_t Slots = (\d+);")
    most = constant("src/machine/dos/nodes.cpp", r"uint16_t MaxXmsRecords = (0x[0-9A-Fa-f]+);")
    record = (node + 15) // 16
    xms = (node + 1) & ~1
    com_kb = round(os.path.getsize(com) / 1024)
    block_kb = round(paragraphs * 16 / 1024)
    table = {
        "DIRPICK.COM": f"about {com_kb} KB",
        "the program's block (code, data, `.bss`, stack)": f"about {block_kb} KB",
        "a node in conventional memory": f"{record * 16} bytes ({record} paragraphs)",
        "a node in extended memory": f"{xms} bytes",
        "the window for extended memory": f"{slots} nodes, {round(slots * record * 16 / 1024)} KB",
        "nodes in one extended memory block at most":
            f"{most:,} ({most * xms / 1048576:.1f} MB)",
    }
    prose = [f"`.COM` of about {com_kb} KB", f"about {block_kb} KB for the program",
             f"program's own {block_kb} KB free", f"{xms} bytes\n    a node",
             f"up to {most:,} nodes ({most * xms / 1048576:.1f} MB",
             f"window of {slots} nodes in conventional\n    memory "
             f"({round(slots * record * 16 / 1024)} KB)",
             f"{record * 16}\n    bytes ({record} paragraphs) a node"]
    return table, prose


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    table, prose = figures(args.build)
    doc = open(os.path.join(SOURCE, "docs/DOS.md"), encoding="utf-8").read()
    rows = dict(re.findall(r"^\| ([^|]+?) \| ([^|]+?) \|$", doc, re.M))
    problems = []
    for what, value in table.items():
        if rows.get(what) != value:
            problems.append(f"the table gives {what!r} as {rows.get(what)!r}; "
                            f"the build: {value!r}")
    for text in prose:
        if text not in doc:
            problems.append(f"docs/DOS.md does not say {text!r}")
    for problem in problems:
        print(problem)
    print(f"docs_figures: {'%d problems' % len(problems) if problems else 'as built'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
