#!/usr/bin/env python3
"""DIRPICK.COM where it cannot run: on a DOS older than 3.10 (the shell's
VER SET) and on an 8086 or a 286 (DOSBox-X's cputype; DOSBox 0.74 has no
CPU older than the 386). Each prints its one line and ends with exit code
2 (could not start).

    refusals.py --build DIR [--emulator dosbox|dosbox-x]
"""
import argparse
import os
import shutil
import sys
import tempfile

import dosbox_run as dr

DOS_TOO_OLD = "DIRPICK needs DOS 3.1 or later."
CPU_TOO_OLD = "DIRPICK needs a 386 or later."
CASES = [  # what, VER SET's version or None, cputype, the line DIRPICK prints
    ("DOS 3.0", "3 0", "386", DOS_TOO_OLD),
    ("DOS 2.11", "2 11", "386", DOS_TOO_OLD),
    ("an 8086", None, "8086", CPU_TOO_OLD),
    ("a 286", None, "286", CPU_TOO_OLD),
]
CPU_TYPES = {"dosbox": ("386",), "dosbox-x": ("8086", "286", "386")}
BEGIN, END = "DIRPICK-OUTPUT-BEGIN", "DIRPICK-OUTPUT-END"


def run(build, version, cputype, work, emulator):
    """What DIRPICK printed (its lines, joined) and the exit code as IF
    ERRORLEVEL sees it."""
    ydir = os.path.join(work, "y")
    os.makedirs(ydir)
    shutil.copy(os.path.join(build, "src/machine/dos/DIRPICK.COM"), ydir)
    # DOSBox 0.74: the output redirected to a file. DOSBox-X (the emulators
    # build) now and then crashes when a program with redirected output
    # ends; there the lines come from its console output, between two
    # markers.
    if emulator == "dosbox":
        command = "Y:\\DIRPICK.COM > Y:\\OUT.TXT\r\n"
    else:
        command = f"ECHO {BEGIN}\r\nY:\\DIRPICK.COM\r\nECHO {END}\r\n"
    with open(os.path.join(ydir, "RUN.BAT"), "w", newline="") as f:
        f.write("@echo off\r\n"
                + (f"ver set {version}\r\n" if version else "")
                + command
                + "IF ERRORLEVEL 3 GOTO OTHER\r\n"
                "IF ERRORLEVEL 2 GOTO TWO\r\n"
                "ECHO 0 or 1>Y:\\EXIT.TXT\r\nGOTO END\r\n"
                ":TWO\r\nECHO 2>Y:\\EXIT.TXT\r\nGOTO END\r\n"
                ":OTHER\r\nECHO other>Y:\\EXIT.TXT\r\n:END\r\n")
    dr.run_dosbox(work, "vgaonly", 20000, {}, 60, emulator, cputype)

    def read(path):
        try:
            return open(path, errors="replace").read().strip()
        except OSError:
            return None
    if emulator == "dosbox":
        out = read(os.path.join(ydir, "OUT.TXT"))
    else:
        lines = [l.strip() for l in (read(os.path.join(work, "dosbox-x.log")) or "").splitlines()]
        lines = [l for l in lines if l]
        out = "\n".join(lines[lines.index(BEGIN) + 1:lines.index(END)]) \
            if BEGIN in lines and END in lines else None
    return out, read(os.path.join(ydir, "EXIT.TXT"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, default="dosbox")
    args = parser.parse_args()
    failures = 0
    for what, version, cputype, message in CASES:
        if cputype not in CPU_TYPES[args.emulator]:
            continue
        work = tempfile.mkdtemp(prefix="dirpick-refusal-")
        try:
            out, exit_code = run(args.build, version, cputype, work, args.emulator)
        except dr.RunError as error:
            out, exit_code = None, str(error)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        ok = out == message and exit_code == "2"
        failures += not ok
        print(f"{what} ({args.emulator}, cputype={cputype}): {'ok' if ok else 'WRONG'}: "
              f"printed {out!r}, exit {exit_code}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
