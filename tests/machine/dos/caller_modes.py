#!/usr/bin/env python3
"""Callers in a display the program does not run in get it back at exit.

    caller_modes.py --build DIR --emulator dosbox|dosbox-x CASE [--out DIR]

CASE (machine):
  rows28_vga  (vgaonly)   28 rows: 400 scan lines, mode 3, the 8x14 font
  rows28_s3   (svga_s3)   the same on the S3 card
  s3_132x43   (svga_s3)   the S3 BIOS's mode 54h
  s3_132x25   (svga_s3)   mode 55h
  vesa_80x60  (svga_s3)   VESA mode 108h
  s3_132x43_break, vesa_80x60_break   the same, ended by Ctrl-Break
KEYFEED sets the caller's display up and paints every cell of it (as far
as its 4,000 cells go); the program runs (Down, then Esc; Ctrl-Break in
the _break cases, whose "^C" then stands on the caller's screen) and ends. The display after it must be the caller's
as KEYFEED set it up: BIOS mode, rows, columns, the cells, the cursor.
Exit status 0 when it is, 1 when not, 2 when a run failed, 77 when the
emulator could not set the caller's display up.
"""
import argparse
import os
import shutil
import sys
import tempfile

import dosbox_run as dr

FIXTURE = os.path.join(dr.SOURCE, "tests", "scenarios", "fixtures", "worked.fix")
ROWS28 = dr.CallerSetup(scan_lines=2, rom_font=0x11)
CASES = {  # machine, BIOS mode, setup, keys, exit code, columns x rows
    "rows28_vga": ("vgaonly", 3, ROWS28, "Down Esc", 0, (80, 28)),
    "rows28_vga_break": ("vgaonly", 3, ROWS28, "Down BiosBreak", 255, (80, 28)),
    "rows28_s3": ("svga_s3", 3, ROWS28, "Down Esc", 0, (80, 28)),
    "s3_132x43": ("svga_s3", 0x54, None, "Down Esc", 0, (132, 43)),
    "s3_132x25": ("svga_s3", 0x55, None, "Down Esc", 0, (132, 25)),
    "vesa_80x60": ("svga_s3", 3, dr.CallerSetup(vesa=0x108), "Down Esc", 0, (80, 60)),
    "s3_132x43_break": ("svga_s3", 0x54, None, "Down BiosBreak", 255, (132, 43)),
    "vesa_80x60_break": ("svga_s3", 3, dr.CallerSetup(vesa=0x108), "Down BiosBreak", 255,
                         (80, 60)),
}
# The emulator's BIOS has no such mode (DOSBox-X's S3 BIOS does not set
# 54h and 55h through int 10h 00h, DOSBox 0.74's VESA BIOS no text mode):
# the case is skipped (ctest SKIP_RETURN_CODE).
NO_SUCH_MODE = 77


def painted_caller(mode, tall):
    """Every cell different: its place in the character and the
    attribute; the cursor on row 5. tall: more than 25 rows in a
    standard mode (the program then runs on 50 rows)."""
    cells = [(0x21 + i % 94) | ((0x10 + i // 94 % 0x60) << 8) for i in range(dr.SCREEN_CELLS)]
    return dr.Screen(mode | (0x100 if tall else 0), 50, (9, 5), (6, 7), None, cells)


def check(name, run, caller, code):
    start, final = run.start, run.final
    problems = []
    if not run.screens:
        problems.append("the program took no screen")
    if run.exit != code:
        problems.append(f"exit code {run.exit}, expected {code}")
    if final.mode & 0xFF != start.mode & 0xFF:
        problems.append(f"BIOS mode: the caller's {start.mode & 0xFF:02X}h, "
                        f"after the program {final.mode & 0xFF:02X}h")
    for what in ("rows", "columns"):
        if getattr(final, what) != getattr(start, what):
            problems.append(f"{what}: the caller's {getattr(start, what)}, "
                            f"after the program {getattr(final, what)}")
    cells = min(start.rows * start.columns, dr.SCREEN_CELLS)
    differ = sum(1 for a, b in zip(final.cells[:cells], caller.cells[:cells]) if a != b)
    if code == 0 and differ:
        problems.append(f"{differ} of the caller's {cells} cells differ after the program")
    if code == 0 and final.cursor != start.cursor:
        problems.append(f"cursor: the caller's {start.cursor}, after the program {final.cursor}")
    print(f"{name}: caller mode {start.mode & 0xFF:02X}h {start.columns}x{start.rows}, "
          f"after the program mode {final.mode & 0xFF:02X}h {final.columns}x{final.rows}, "
          f"{differ} of {cells} cells differ")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, required=True)
    parser.add_argument("--out", help="keep the run here")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    machine, mode, setup, keys, code, size = CASES[args.case]
    work = args.out or tempfile.mkdtemp(prefix=f"dirpick-{args.case}-")
    caller = painted_caller(mode, setup is ROWS28)
    try:
        run = dr.run_dos(os.path.join(args.build, "src/machine/dos/DIRPICK.COM"),
                         os.path.join(args.build, "tests/machine/dos/KEYFEED.COM"), FIXTURE,
                         keys=keys, machine=machine, caller=caller, workdir=work,
                         elf=os.path.join(args.build, "src/machine/dos/dirpick_com.elf"),
                         emulator=args.emulator, setup=setup or dr.CallerSetup())
    except (dr.RunError, OSError) as error:
        print(f"caller_modes {args.case} ({args.emulator}): {error}", file=sys.stderr)
        return 2
    if (run.start.columns, run.start.rows) != size:
        print(f"caller_modes {args.case} ({args.emulator}): the emulator set up "
              f"{run.start.columns}x{run.start.rows} instead of {size[0]}x{size[1]}: skipped")
        shutil.rmtree(work, ignore_errors=True)
        return NO_SUCH_MODE
    problems = run.memory_problems() + check(args.case, run, caller, code)
    return dr.finish(f"caller_modes {args.case} ({args.emulator})", problems, work, args.out, "given back")


if __name__ == "__main__":
    sys.exit(main())
