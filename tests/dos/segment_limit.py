#!/usr/bin/env python3
"""Whether an emulator enforces the 64 KiB real-mode segment limit, with
LIMIT.COM (segment_limit/limit.S): a word read at offset FFFFh (W), a byte
read at offset 10000h through a 32-bit address (B), and int 0Dh raised on
purpose (I, the fault handler's own check). Each is a fault or passes.

    segment_limit.py --build DIR --emulator dosbox|dosbox-x --expect W=fault,B=none,I=fault
"""
import argparse
import os
import shutil
import sys
import tempfile

import dosbox_run as dr


def probe(build, emulator, access, work):
    ydir = os.path.join(work, "y")
    os.makedirs(ydir)
    shutil.copy(os.path.join(build, "tests/dos/LIMIT.COM"), ydir)
    with open(os.path.join(ydir, "RUN.BAT"), "w", newline="") as f:
        f.write("@echo off\r\n"
                f"Y:\\LIMIT.COM {access}\r\n"
                "IF ERRORLEVEL 13 GOTO FAULT\r\n"
                "ECHO none>Y:\\R.TXT\r\nGOTO END\r\n"
                ":FAULT\r\nECHO fault>Y:\\R.TXT\r\n:END\r\n")
    # The matrix's own machine: the same config as every conformance run.
    dr.run_dosbox(work, "vgaonly", 20000, {}, 60, emulator)
    return open(os.path.join(ydir, "R.TXT")).read().strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, required=True)
    parser.add_argument("--expect", required=True)
    args = parser.parse_args()
    expected = dict(item.split("=") for item in args.expect.split(","))
    wrong = 0
    for access, want in expected.items():
        work = tempfile.mkdtemp(prefix="dirpick-limit-")
        try:
            got = probe(args.build, args.emulator, access, work)
        except (dr.RunError, OSError) as error:
            got = f"no answer ({error})"
        finally:
            shutil.rmtree(work, ignore_errors=True)
        wrong += got != want
        print(f"{args.emulator} LIMIT {access}: {got}{'' if got == want else f', expected {want}'}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
