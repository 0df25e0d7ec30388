#!/usr/bin/env python3
"""Whether an emulator enforces the 64 KiB real-mode segment limit, with
LIMIT.COM (segment_limit/limit.S): a word read at offset FFFFh (W), a byte
read at offset 10000h through a 32-bit address (B), and int 0Dh raised on
purpose (I, the fault handler's own check). Each is a fault or passes.
U is the word read of W by a program with no fault handler, run under
KEYFEED as the tests run DIRPICK.COM: "caught" when KEYFEED ended it and
the harness reports the fault, "none" when the read went through.

    segment_limit.py --build DIR --emulator dosbox|dosbox-x --expect W=fault,B=none,I=fault
"""
import argparse
import os
import shutil
import sys
import tempfile

import dosbox_run as dr


def unguarded(build, emulator, work):
    """KEYFEED's fault hook must end the program and say where."""
    ydir = os.path.join(work, "y")
    os.makedirs(ydir)
    for tool in ("LIMIT.COM", "KEYFEED.COM"):
        shutil.copy(os.path.join(build, "tests/machine/dos", tool), ydir)
    dr.write_plan(os.path.join(ydir, "PLAN.BIN"), [], [], 25, None, [0, 0, 0, 0])
    with open(os.path.join(ydir, "RUN.BAT"), "w", newline="") as f:
        f.write("@echo off\r\nY:\\KEYFEED.COM I Y:\\PLAN.BIN\r\nY:\\LIMIT.COM U\r\n"
                "Y:\\KEYFEED.COM D Y:\\RESULT.BIN\r\n")
    dr.run_dosbox(work, "vgaonly", 20000, {}, 60, emulator)
    run = dr.parse_result(open(os.path.join(ydir, "RESULT.BIN"), "rb").read())
    if not run.fault:
        return "none"
    message = dr.fault_message("LIMIT.COM", run.fault, work)
    print(message)
    return "caught" if "general-protection fault" in message and run.exit == 13 else message


def probe(build, emulator, access, work):
    if access == "U":
        return unguarded(build, emulator, work)
    ydir = os.path.join(work, "y")
    os.makedirs(ydir)
    shutil.copy(os.path.join(build, "tests/machine/dos/LIMIT.COM"), ydir)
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
