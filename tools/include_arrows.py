#!/usr/bin/env python3
"""Lists every #include between folders of src/ and names the arrows that
point up.

    tools/include_arrows.py [--files] [--check] [ROOT]

Prints one line per pair of folders ("from -> to  count"), with --files
also every include behind it. A folder is the directory of a file below
src/ (src/machine/emulated/pc/pc.cpp is in machine/emulated/pc). An arrow points
up when it goes from a lower layer of the system to a higher one, or
between tree/, browser/ and prompts/ other than downward (browser and
prompts to tree), or from a lower room of the emulated PC to a higher one
(pc/ below drives/ below formats/), or between the rooms of the Linux
program other than downward (main.cpp at host/ over run/, over
command_line/, over terminal/, shell/ and drives/, which may not include
each other, over history/, over errors/, which every room may include). The front ends (host/, runner/) sit above the system and the
machines below it, and see the system only through view/program_view.hpp
and platform/console_report.hpp: any other include of a system header from
a front end is named ("past the view"). With --check the exit status is 1
when an arrow points up or a front end reaches past the view.
"""
import os
import re
import sys
from collections import defaultdict

# Higher numbers are higher in the house. Folders on one level may not
# include each other.
LAYERS = {
    "host": 9,
    "runner": 9,
    "app": 7,
    "browser": 6,
    "prompts": 6,
    "tree": 5,
    # What front ends may read of the program: below every file that
    # defines a part of it, above what its declarations need.
    "view": 4.5,
    "screen": 4,
    "state": 3,
    "platform": 2,
    "machine": 1,  # machine/machine.hpp, the interface
}
# The rooms of the Linux program, on top of the system: a folder found
# here takes its place before its top folder's.
HOST_ROOMS = {
    "host": 9.0,  # main.cpp
    "host/run": 8.8,
    "host/command_line": 8.6,
    "host/terminal": 8.4,
    "host/shell": 8.4,
    "host/drives": 8.4,
    "host/search": 8.4,  # fuzzy match and ranking, pure
    "host/history": 8.3,  # below shell/, which records the picks
    "host/errors": 8.2,  # the Outcome every room reports failures with
}
# The machines implement the interface: below the system, above nothing
# of it. The emulated PC's rooms, lowest first: the file formats build on
# the drives, the drives on the PC model.
MACHINE_PREFIX = "machine/"
EMULATED_ROOMS = ["machine/emulated/pc", "machine/emulated/drives",
                  "machine/emulated/formats"]
# The front ends see the system through these headers and no other.
FRONT_ENDS = ("host", "runner")
FRONT_END_VIEW = {"view/program_view.hpp", "platform/console_report.hpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer(folder):
    if folder.startswith(MACHINE_PREFIX):
        return 0
    if folder in HOST_ROOMS:
        return HOST_ROOMS[folder]
    top = folder.split("/")[0]
    return LAYERS.get(top, LAYERS.get(folder))


def points_up(source, target):
    a, b = layer(source), layer(target)
    if a is None or b is None:
        return False
    # A machine may include the interface it implements and its own lower
    # rooms.
    if source in EMULATED_ROOMS and target in EMULATED_ROOMS:
        return EMULATED_ROOMS.index(target) > EMULATED_ROOMS.index(source)
    if source.startswith(MACHINE_PREFIX) and (
        target == "machine" or target.startswith(MACHINE_PREFIX)
    ):
        return False
    return b >= a


def past_the_view(source, header):
    """Whether a front end's include reaches the system past its view."""
    if source.split("/")[0] not in FRONT_ENDS:
        return False
    top = header.split("/")[0]
    if top in FRONT_ENDS or top == "machine" or top not in LAYERS:
        return False
    return header not in FRONT_END_VIEW


def collect(root):
    src = os.path.join(root, "src")
    arrows = defaultdict(list)
    for base, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".cpp", ".hpp", ".S", ".h")):
                continue
            path = os.path.join(base, name)
            folder = os.path.relpath(base, src)
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m or "/" not in m.group(1):
                        continue
                    target = os.path.dirname(m.group(1))
                    if target == folder:
                        continue
                    arrows[(folder, target)].append(
                        (os.path.relpath(path, src), m.group(1))
                    )
    return arrows


def main(argv):
    files = "--files" in argv
    check = "--check" in argv
    rest = [a for a in argv if not a.startswith("--")]
    root = rest[0] if rest else os.path.join(os.path.dirname(__file__), "..")
    arrows = collect(root)
    up = []
    past = sorted({(path, inc) for (source, _), entries in arrows.items()
                   for path, inc in entries if past_the_view(source, inc)})
    for (source, target) in sorted(arrows):
        entries = arrows[(source, target)]
        mark = "  UP" if points_up(source, target) else ""
        if mark:
            up.append((source, target))
        print(f"{source} -> {target}  {len(entries)}{mark}")
        if files:
            for path, inc in sorted(entries):
                print(f"    {path}: {inc}")
    print(f"{len(arrows)} folder pairs, "
          f"{sum(len(v) for v in arrows.values())} includes, "
          f"{len(up)} pointing up")
    for source, target in up:
        print(f"up: {source} -> {target}")
    for path, inc in past:
        print(f"past the view: {path}: {inc}")
    return 1 if check and (up or past) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
