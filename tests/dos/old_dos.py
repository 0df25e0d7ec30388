#!/usr/bin/env python3
"""DIRPICK.COM on a DOS older than 3.10 (DOSBox's VER SET): one line of
message and exit code 2 (could not start).

    old_dos.py --build DIR
"""
import argparse
import os
import shutil
import sys
import tempfile

import dosbox_run as dr

CASES = [  # DOS version, what DIRPICK must print, the exit code
    ("3 0", "DIRPICK needs DOS 3.1 or later.", "2"),
    ("2 11", "DIRPICK needs DOS 3.1 or later.", "2"),
]


def run(build, version, work):
    ydir = os.path.join(work, "y")
    os.makedirs(ydir)
    shutil.copy(os.path.join(build, "src/machine/dos/DIRPICK.COM"), ydir)
    with open(os.path.join(ydir, "RUN.BAT"), "w", newline="") as f:
        f.write("@echo off\r\n"
                f"ver set {version}\r\n"
                "Y:\\DIRPICK.COM > Y:\\OUT.TXT\r\n"
                "IF ERRORLEVEL 3 GOTO OTHER\r\n"
                "IF ERRORLEVEL 2 GOTO TWO\r\n"
                "ECHO 0 or 1>Y:\\EXIT.TXT\r\nGOTO END\r\n"
                ":TWO\r\nECHO 2>Y:\\EXIT.TXT\r\nGOTO END\r\n"
                ":OTHER\r\nECHO other>Y:\\EXIT.TXT\r\n:END\r\n")
    dr.run_dosbox(work, "vgaonly", 20000, {}, 60)
    read = lambda name: open(os.path.join(ydir, name)).read().strip()
    return read("OUT.TXT"), read("EXIT.TXT")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    failures = 0
    for version, message, code in CASES:
        work = tempfile.mkdtemp(prefix="dirpick-olddos-")
        try:
            out, exit_code = run(args.build, version, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        ok = out == message and exit_code == code
        failures += not ok
        print(f"DOS {version.replace(' ', '.')}: {'ok' if ok else 'WRONG'}: "
              f"printed {out!r}, exit {exit_code}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
