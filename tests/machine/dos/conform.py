#!/usr/bin/env python3
"""DIRPICK.COM in DOSBox against dirpick-emu, screen for screen.

    conform.py --build DIR SCENARIO MACHINE [--out DIR] [--cycles N]
               [--emulator dosbox|dosbox-x] [--no-xms]
    conform.py --build DIR --list          scenario/machine pairs to run

SCENARIO names a line of tests/scenarios/scenarios.txt (a name, then
dirpick-emu's arguments). MACHINE is a DOSBox machine: vgaonly, ega, cga or
hercules; the emulated PC gets the matching adapter. A scenario that names
its own adapter runs only on the matching machine. Both runs start from
the same caller's screen: the scenario's --screen (on the machine whose
rows it has), or a short DOS session. Exit status 0 when every screen and the final
state match, 1 when not, 2 when a run could not be made.

What is compared, and what is not:
- every screen the two machines took while the program waited for a key:
  mode, rows, cursor, cursor shape, the console window and every cell;
- the screen the program left at exit (exit.txt), every row;
- the final state: exit code (DOS: int 21h 4Dh, and IF ERRORLEVEL must
  agree), current drive, each drive's directory (CD must agree for the
  current one), mode, cursor, shape, the caller's screen restored (every
  row), the keys left waiting.
- Not the final "attr" line: it is the program's console attribute, which
  no DOS or BIOS call can read after the program has ended.
- A drive the fixture marks not ready is not mounted in DOSBox, which never
  raises critical errors; it answers the drive probe with FFFFh just as a
  not-ready drive does once our int 24h handler fails the request.
"""
import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

import dosbox_run as dr

HERE = os.path.dirname(os.path.abspath(__file__))
# The emulated tests' scenarios, and a few more that only DOS needs;
# fixture paths are relative to the list's folder.
SCENARIO_LISTS = (os.path.join(dr.SOURCE, "tests", "scenarios", "scenarios.txt"),
                  os.path.join(HERE, "scenarios.txt"))
ADAPTER_OF = {"vgaonly": "vga", "ega": "ega", "cga": "cga", "hercules": "mda"}
# Machines outside the matrix, run by tests of their own: an S3 card is a
# VGA to the program.
OTHER_ADAPTERS = {"svga_s3": "vga"}


def load_scenarios(lists=SCENARIO_LISTS):
    scenarios = {}
    for path in lists:
        for line in open(path, encoding="utf-8"):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, args = line.partition(":")
            args = shlex.split(args)
            for i, arg in enumerate(args[:-1]):
                if arg in ("--fixture", "--screen"):
                    args[i + 1] = os.path.join(os.path.dirname(path), args[i + 1])
            if name.strip() in scenarios:
                raise dr.RunError(f"scenario {name.strip()} is named twice")
            scenarios[name.strip()] = args
    return scenarios


def split_args(args):
    """dirpick-emu's arguments as options and the program's words."""
    options, words = {}, []
    i = 0
    while i < len(args):
        if args[i] == "--":
            words = args[i + 1:]
            break
        if args[i] == "--font8x8":
            options["--font8x8"] = True
            i += 1
        else:
            options[args[i]] = args[i + 1]
            i += 2
    return options, words


def machines_for(options):
    machines = list(ADAPTER_OF)
    if "--screen" in options:  # a caller's screen of its own: its mode and rows
        screen = read_screen(options["--screen"])
        options = dict(options)
        options.setdefault("--mode", str(screen.mode & 0xFF))
        if screen.rows > 25:
            options["--font8x8"] = True
            machines = [m for m, rows in FONT_ROWS.items() if rows == screen.rows]
    if "--adapter" in options:
        machines = [m for m, a in ADAPTER_OF.items() if a == options["--adapter"]]
    if "--mode" in options:  # mode 7 on the monochrome adapter only
        mono = int(options["--mode"], 0) == 7
        machines = [m for m in machines if (m == "hercules") == mono]
    if "--font8x8" in options:
        machines = [m for m in machines if m in ("vgaonly", "ega")]
    return machines


def read_screen(path):
    with open(path, encoding="utf-8") as f:
        return dr.parse_screen(f.read())


def pairs(scenarios):
    for name, args in scenarios.items():
        options, _ = split_args(args)
        for machine in machines_for(options):
            yield name, machine


# The rows of the 8x8 font on each machine that has it.
FONT_ROWS = {"vgaonly": 50, "ega": 43}


def caller_screen(mode, font8x8, machine):
    """A short DOS session, so that a restored screen shows; every row of
    the screen, the ones below the session blank."""
    lines = ["C:\\>ver", "", "MS-DOS Version 6.22", "", "C:\\>cd tools", "", "C:\\TOOLS>dirpick"]
    columns = 40 if mode in (0, 1) else 80
    rows = FONT_ROWS.get(machine, 50) if font8x8 else 25
    cells = [0x0720] * (rows * columns)
    for row, text in enumerate(lines):
        for col, ch in enumerate(text):
            cells[row * columns + col] = 0x0700 | ord(ch)
    shape = (0x0B, 0x0C) if mode == 7 else (0x06, 0x07)
    return dr.Screen(mode + (0x100 if font8x8 else 0), rows, (1, 8), shape, (1, 1, columns, rows),
                     cells, columns)


def run_emu(emu, options, words, machine, caller, workdir):
    screens_dir = os.path.join(workdir, "emu")
    os.makedirs(screens_dir, exist_ok=True)
    screen_file = os.path.join(workdir, "caller.txt")
    with open(screen_file, "w", encoding="utf-8") as f:
        f.write(caller.text())
    adapter = ADAPTER_OF.get(machine) or OTHER_ADAPTERS[machine]
    args = [emu, "--fixture", options["--fixture"], "--adapter", adapter,
            "--mode", str(caller.mode & 0xFF), "--screen", screen_file, "--screens", screens_dir]
    if caller.mode >= 0x100:
        args.append("--font8x8")
    for key in ("--keys", "--typeahead"):
        if key in options:
            args += [key, " ".join("CtrlBreak" if k.lower() == dr.BIOS_BREAK.lower() else k
                                   for k in options[key].split())]
    if words:
        args += ["--"] + words
    done = subprocess.run(args, capture_output=True, text=True, timeout=60)
    if done.returncode in (2, 4):
        raise dr.RunError(f"dirpick-emu failed: {done.stderr.strip()}")
    screens = [read_screen(os.path.join(screens_dir, n))
               for n in sorted(os.listdir(screens_dir)) if n != "exit.txt"]
    exit_file = os.path.join(screens_dir, "exit.txt")
    exit_screen = read_screen(exit_file) if os.path.exists(exit_file) else None
    final = {}
    for line in done.stdout.splitlines():
        key, _, value = line.partition(" ")
        final.setdefault(key, []).append(value)
    return screens, exit_screen, final, done.returncode == 3


def dos_final(run, caller):
    final = {"exit": [str(run.exit)], "drive": [run.drive],
             "cwd": [f"{l}: {p if p else 'error'}" for l, p in sorted(run.cwds.items())],
             "mode": [f"{run.final.mode:02X}"],
             "cursor": [f"{run.final.cursor[0]},{run.final.cursor[1]}"],
             "shape": [f"{run.final.shape[0]:02X}-{run.final.shape[1]:02X}"],
             "restored": ["yes" if (run.final.rows, run.final.columns, run.final.cells)
                          == (caller.rows, caller.columns, caller.cells) else "no"],
             "waiting": [" ".join(f"{w:04X}" for w in run.waiting) or "none"]}
    return final


def compare_screen(number, emu, dos):
    """number: the screen's number, or a name ("exit")."""
    number = f"{number:03}" if isinstance(number, int) else number
    problems = []
    for what in ("mode", "rows", "cursor", "shape", "window"):
        if getattr(emu, what) != getattr(dos, what):
            problems.append(f"screen {number}: {what} emulated {getattr(emu, what)} DOS {getattr(dos, what)}")

    def row_of(screen, r):
        return screen.row(r)

    if emu.columns != dos.columns:
        return problems + [f"screen {number}: columns emulated {emu.columns} DOS {dos.columns}"]
    rows = [r for r in range(min(emu.rows, dos.rows)) if row_of(emu, r) != row_of(dos, r)]
    if len(rows) > 3:
        problems.append(f"screen {number}: rows {', '.join(str(r + 1) for r in rows)} differ; the first three:")
    for row in rows[:3]:
        a, b = row_of(emu, row), row_of(dos, row)
        col = next(i for i in range(len(a)) if a[i] != b[i])
        problems.append(f"screen {number}: row {row + 1} differs from column {col + 1}:\n"
                        f"  emulated {''.join(dr.GLYPHS[c & 0xFF] for c in a)}\n"
                        f"  DOS      {''.join(dr.GLYPHS[c & 0xFF] for c in b)}\n"
                        f"  cell {col + 1}: emulated {a[col]:04X} DOS {b[col]:04X}")
    return problems


def conform(build, name, machine, out=None, cycles=20000, emu=None, emulator="dosbox",
            floppy=None, scenario=None, memory=None, kinds=None, before=(),
            dos_fixture=None):
    """scenario: dirpick-emu's arguments, when name is not one of the
    lists'; memory, kinds, before: the DOS machine's (dosbox_run.run_dos);
    dos_fixture: the DOS machine's drives, when not the scenario's (a
    drive DOS makes itself, as SUBST does, is a fixture drive of its own
    on the emulated PC)."""
    scenario = scenario or load_scenarios()[name]
    options, words = split_args(scenario)
    if "--screen" in options:
        caller = read_screen(options["--screen"])
    else:
        mode = 7 if machine == "hercules" else 3
        if "--mode" in options:
            mode = int(options["--mode"], 0)
        caller = caller_screen(mode, "--font8x8" in options, machine)
    workdir = out or tempfile.mkdtemp(prefix=f"dirpick-{name}-{machine}-")
    os.makedirs(workdir, exist_ok=True)
    com = os.path.join(build, "src/machine/dos/DIRPICK.COM")
    run = dr.run_dos(com, os.path.join(build, "tests/machine/dos/KEYFEED.COM"),
                     dos_fixture or options["--fixture"],
                     keys=options.get("--keys", ""), typeahead=options.get("--typeahead", ""),
                     words=words, machine=machine, caller=caller, cycles=cycles,
                     workdir=os.path.join(workdir, "dosbox"),
                     elf=os.path.join(build, "src/machine/dos/dirpick_com.elf"),
                     emulator=emulator, floppy=floppy, memory=memory, kinds=kinds,
                     before=before)
    dos_dir = os.path.join(workdir, "dos")
    os.makedirs(dos_dir, exist_ok=True)
    for i, screen in enumerate(run.screens, 1):
        with open(os.path.join(dos_dir, f"{i:03}.txt"), "w", encoding="utf-8") as f:
            f.write(screen.text())
    if not run.ran_out:
        with open(os.path.join(dos_dir, "exit.txt"), "w", encoding="utf-8") as f:
            f.write(run.final.text())
    emu_screens, emu_exit, emu_final, emu_ran_out = run_emu(
        emu or os.path.join(build, "src/runner/dirpick-emu"), options, words, machine, caller, workdir)

    problems = run.memory_problems()
    if run.overflow:
        problems.append("KEYFEED had no room for every snapshot")
    if len(emu_screens) != len(run.screens):
        problems.append(f"screens: emulated {len(emu_screens)}, DOS {len(run.screens)}")
    for i, (e, d) in enumerate(zip(emu_screens, run.screens), 1):
        problems += compare_screen(i, e, d)
    if emu_ran_out or run.ran_out:
        if emu_ran_out != run.ran_out:
            problems.append(f"keys ran out: emulated {emu_ran_out}, DOS {run.ran_out}")
    else:
        if emu_exit is None:
            problems.append("dirpick-emu wrote no exit.txt")
        else:
            problems += compare_screen("exit", emu_exit, run.final)
        final = dos_final(run, caller)
        for key, value in final.items():
            if emu_final.get(key) != value:
                problems.append(f"final {key}: emulated {emu_final.get(key)} DOS {value}")
        level = {"0": run.exit == 0, "255": run.exit == 255, "other": run.exit not in (0, 255)}
        if not level.get(run.errorlevel, False):
            problems.append(f"IF ERRORLEVEL says {run.errorlevel!r}, int 21h 4Dh {run.exit}")
        if run.cwds.get(run.drive) != run.cd:
            problems.append(f"CD says {run.cd!r}, int 21h 47h {run.cwds.get(run.drive)!r}")
    return problems, workdir


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--out", help="keep both machines' screens here")
    parser.add_argument("--cycles", type=int, default=20000)
    parser.add_argument("--emu", help="dirpick-emu (default: in the build folder)")
    parser.add_argument("--emulator", choices=dr.EMULATORS, default="dosbox",
                        help="DOSBox 0.74 or DOSBox-X (default: dosbox)")
    parser.add_argument("--no-xms", action="store_true",
                        help="[dos] xms=false: the nodes in conventional memory")
    parser.add_argument("scenario", nargs="?")
    parser.add_argument("machine", nargs="?")
    args = parser.parse_args()
    if args.list:
        for name, machine in pairs(load_scenarios()):
            print(f"{name} {machine}")
        return 0
    if args.machine not in ADAPTER_OF and args.machine not in OTHER_ADAPTERS:
        parser.error("give a scenario and a machine: "
                     + ", ".join(list(ADAPTER_OF) + list(OTHER_ADAPTERS)))
    try:
        problems, workdir = conform(args.build, args.scenario, args.machine, args.out, args.cycles,
                                    args.emu, args.emulator,
                                    memory=(16, False) if args.no_xms else None)
    except (dr.RunError, OSError, KeyError, subprocess.SubprocessError) as error:
        print(f"conform: {args.scenario} on {args.machine} ({args.emulator}): {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    if problems or args.out:
        print(f"{args.scenario} on {args.machine} ({args.emulator}): {len(problems)} differences "
              f"(screens in {workdir})")
    else:
        print(f"{args.scenario} on {args.machine} ({args.emulator}): matches")
        shutil.rmtree(workdir, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
