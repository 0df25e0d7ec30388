#!/usr/bin/env python3
"""Runs DIRPICK.COM in DOSBox on a fixture with scripted keys.

Two emulators, the same DOS session on each:
- "dosbox": DOSBox 0.74 (Debian's dosbox), headless through SDL's dummy
  video driver; [autoexec] ends with "exit".
- "dosbox-x": DOSBox-X, the npm package "emulators" (WebAssembly) under
  Node, run by dosbox_x/run.js; it does not end on "exit", so [autoexec]
  prints a marker line last and run.js waits for it.
The generated config's [autoexec] mounts a work folder as Y:, the
fixture's drives as floppy images, and calls RUN.BAT. The emulator's own
exit status says nothing about the program, so everything comes back in
files on Y:

    RESULT.BIN   KEYFEED's snapshots and the final state with the whole
                 screen the program left
    ERRLVL.TXT   the exit code as IF ERRORLEVEL sees it
    CD.TXT       CD's answer after the program ended

Screens are written in the form dirpick-emu writes them (NNN.txt).
"""
import os
import re
import shutil
import struct
import subprocess
import tempfile
from dataclasses import dataclass, field

import fixture_image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
MACHINES = ("vgaonly", "ega", "cga", "hercules")  # the matrix's
OTHER_MACHINES = ("svga_s3",)  # an S3 card with its VESA BIOS
EMULATORS = ("dosbox", "dosbox-x")
DOSBOX_X = os.path.join(HERE, "dosbox_x", "run.js")
DONE_MARKER = "DIRPICK-SESSION-DONE"  # the DOSBox-X session's last line
RESULTS_DRIVE = "Y"  # far from the fixtures' drives: the drive probe stops
                     # at the first missing letter after C


class RunError(Exception):
    pass


# ---- code page 437, the same table the emulated PC uses ----

def _load_glyphs():
    text = open(os.path.join(SOURCE, "src/machine/emulated/pc/cp437.cpp")).read()
    body = re.search(r"Glyphs\s*=\s*\{(.*?)\};", text, re.S).group(1)
    glyphs = [chr(int(v, 16)) for v in re.findall(r"0x([0-9A-Fa-f]+)", body)]
    if len(glyphs) != 256:
        raise RunError("cannot read the code page 437 table")
    return glyphs


GLYPHS = _load_glyphs()
BYTE_OF = {}
for _code, _glyph in enumerate(GLYPHS):  # a blank is 20h, not 00h
    if _glyph not in BYTE_OF or ord(_glyph) == _code:
        BYTE_OF[_glyph] = _code


# ---- keys, with the names dirpick-emu takes ----

def _key_table():
    # The emulated PC's one table of keys: the words in keys.hpp, the names
    # and the US rows in keys.cpp.
    room = os.path.join(SOURCE, "src/machine/emulated/pc")
    words = dict(re.findall(r"(\w+) = 0x([0-9A-Fa-f]{4})",
                            open(os.path.join(room, "keys.hpp")).read()))
    text = open(os.path.join(room, "keys.cpp")).read()
    named = {n.lower(): int(words[w], 16)
             for n, w in re.findall(r'\{"(\w+)",\s*(\w+)\}', text)}
    if len(named) < 20:
        raise RunError("cannot read the key table")
    rows = [(int(s, 16), p.encode().decode("unicode_escape"), q.encode().decode("unicode_escape"))
            for s, p, q in re.findall(r'\{0x([0-9A-Fa-f]{2}),\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\}', text)]
    return named, rows


NAMED_KEYS, KEY_ROWS = _key_table()


BIOS_BREAK = "BiosBreak"  # DOS-only: Ctrl-Break through int 1Bh; CtrlBreak
                          # on the emulated PC


def key_word(name):
    if name.lower() == BIOS_BREAK.lower():
        return 0xFFFF
    if len(name) == 1:
        for scan, plain, shifted in KEY_ROWS:
            for keys in (plain, shifted):
                if name in keys:
                    return (scan + keys.index(name)) << 8 | ord(name)
        raise RunError(f"unknown key '{name}'")
    if name.lower() in NAMED_KEYS:
        return NAMED_KEYS[name.lower()]
    if re.fullmatch(r"0[xX][0-9A-Fa-f]{4}", name):
        return int(name, 16)
    raise RunError(f"unknown key '{name}'")


def key_words(names):
    return [key_word(n) for n in names.split()]


# ---- screens ----

@dataclass
class Screen:
    mode: int  # with 100h for more than 25 rows, as dirpick-emu writes it
    rows: int
    cursor: tuple  # 1-based column, row
    shape: tuple  # start, end
    window: tuple  # 1-based left, top, right, bottom; None if unknown
    cells: list  # rows * columns words
    columns: int = 80

    def row(self, r):
        return self.cells[r * self.columns:(r + 1) * self.columns]

    def text(self):
        w = self.window or (0, 0, 0, 0)
        out = [f"mode {self.mode:02X} rows {self.rows} cursor {self.cursor[0]},{self.cursor[1]} "
               f"shape {self.shape[0]:02X}-{self.shape[1]:02X} window {w[0]},{w[1]}-{w[2]},{w[3]}"]
        for r in range(self.rows):
            out.append("".join(GLYPHS[c & 0xFF] for c in self.row(r)))
        out.append("")
        for r in range(self.rows):
            out.append("".join(f"{c >> 8:02X}" for c in self.row(r)))
        return "\n".join(out) + "\n"


def parse_screen(text):
    lines = text.split("\n")
    m = re.fullmatch(r"mode ([0-9A-F]+) rows (\d+) cursor (\d+),(\d+) shape ([0-9A-F]+)-([0-9A-F]+) "
                     r"window (\d+),(\d+)-(\d+),(\d+)", lines[0])
    if not m:
        raise RunError(f"not a screen file header: {lines[0]!r}")
    v = [int(x, 16) if i in (0, 4, 5) else int(x) for i, x in enumerate(m.groups())]
    rows = v[1]
    cells = []
    for r in range(rows):
        chars, attrs = lines[1 + r], lines[2 + rows + r]
        cells += [BYTE_OF[ch] | int(attrs[2 * i:2 * i + 2], 16) << 8 for i, ch in enumerate(chars)]
    return Screen(v[0], rows, (v[2], v[3]), (v[4], v[5]), tuple(v[6:10]), cells, len(lines[1]))


# ---- what KEYFEED writes ----

SNAP = struct.Struct("<6B4BHIB")  # mode rows col row start end window*4 seg ticks columns
RESULT = struct.Struct("<4sHBBBBBBI" + SNAP.format[1:] + "B16H" + "HHBHHBBHH"
                       + SNAP.format[1:])
NO_XMS = 0xFFFF  # KEYFEED's free-XMS figure when there is no driver
DRIVE = struct.Struct("<cH64s")
SCREEN_CELLS = 50 * 80  # a whole screen in the plan and in the result


@dataclass
class DosRun:
    screens: list = field(default_factory=list)
    exit: int = 0
    errorlevel: str = ""
    drive: str = ""
    cwds: dict = field(default_factory=dict)  # letter -> path or None
    final: Screen = None
    waiting: list = field(default_factory=list)
    ran_out: bool = False
    overflow: bool = False
    cd: str = ""
    install_ticks: int = 0
    snapshot_ticks: list = field(default_factory=list)  # BIOS ticks of each screen
    xms_before: int = NO_XMS  # free extended memory (KB) before the program ran
    xms_after: int = NO_XMS  # and after it ended
    fault: tuple = None  # (CS, IP) of a general-protection fault that ended it
    a20_before: int = 0xFF  # A20 as the XMS driver says: 1 on, 0 off, FFh not known
    a20_after: int = 0xFF
    # The largest free block of conventional memory (paragraphs) a program
    # started before the program and one started after it find.
    conv_before: int = 0
    conv_after: int = 0
    start: Screen = None  # the caller's screen as KEYFEED set it up (no cells)

    def memory_problems(self):
        """The program must give back every block of extended and of
        conventional memory and leave A20 as it found it."""
        problems = []
        if self.conv_before != self.conv_after:
            problems.append(f"largest free conventional block {self.conv_before * 16} bytes "
                            f"before the program, {self.conv_after * 16} after")
        if self.xms_before != self.xms_after:
            problems.append(f"free XMS {self.xms_before} KB before the program, "
                            f"{self.xms_after} KB after")
        if self.a20_before != self.a20_after:
            problems.append(f"A20 {self.a20_before} before the program, {self.a20_after} after")
        return problems


def _screen_of(header, cells):
    mode, rows, col, row, start, end = header[:6]
    corners = header[6:10]
    columns = header[12]
    window = None if 0xFF in corners else (corners[0] + 1, corners[1] + 1, corners[2] + 1, corners[3] + 1)
    return Screen(mode + (0x100 if rows > 25 else 0), rows, (col + 1, row + 1), (start, end), window,
                  list(cells[:rows * columns]), columns)


def parse_result(data):
    fields = RESULT.unpack_from(data, 0)
    magic, count, capture_rows, ran_out, overflow, exit_code, drive, drives, ticks = fields[:9]
    if magic != b"KFR1":
        raise RunError("RESULT.BIN is not KEYFEED's")
    final_header = fields[9:22]
    waiting_count = fields[22]
    (xms_before, xms_after, fault, fault_cs, fault_ip, a20_before, a20_after,
     conv_before, conv_after) = fields[39:48]
    run = DosRun(exit=exit_code, drive=chr(ord("A") + drive), ran_out=bool(ran_out),
                 overflow=bool(overflow), waiting=list(fields[23:23 + waiting_count]),
                 install_ticks=ticks, xms_before=xms_before, xms_after=xms_after,
                 fault=(fault_cs, fault_ip) if fault else None,
                 a20_before=a20_before, a20_after=a20_after,
                 conv_before=conv_before, conv_after=conv_after)
    run.start = _screen_of(fields[48:61], [])
    at = RESULT.size
    for _ in range(drives):
        letter, error, path = DRIVE.unpack_from(data, at)
        at += DRIVE.size
        path = path.split(b"\0")[0].decode("ascii")
        run.cwds[letter.decode()] = None if error else f"{letter.decode()}:\\{path}"
    final_cells = struct.unpack_from(f"<{SCREEN_CELLS}H", data, at)
    at += SCREEN_CELLS * 2
    run.final = _screen_of(final_header, final_cells)
    # No program runs any more: its window is the whole screen.
    run.final.window = (1, 1, run.final.columns, run.final.rows)
    snap_size = SNAP.size + capture_rows * 160
    for _ in range(count):
        header = SNAP.unpack_from(data, at)
        cells = struct.unpack_from(f"<{capture_rows * 80}H", data, at + SNAP.size)
        run.screens.append(_screen_of(header, cells))
        run.snapshot_ticks.append(header[11])
        at += snap_size
    return run


# ---- the run ----

# The program's console report (src/platform/console_report.hpp): a
# signature, then the window's four 0-based corners.
REPORT_SYMBOL = "ConsoleReportRecord"
REPORT_SIGNATURE = b"DPcr"


def _check_signature(elf, base):
    """The report's signature stands at its symbol in the loaded image
    (a .COM is loaded at offset 100h)."""
    sections = subprocess.run(["objdump", "-h", elf], capture_output=True,
                              text=True).stdout
    for line in sections.splitlines():
        parts = line.split()
        if len(parts) >= 6 and parts[1].startswith(".") and "data" in parts[1]:
            vma, offset = int(parts[3], 16), int(parts[5], 16)
            size = int(parts[2], 16)
            if vma <= base < vma + size:
                with open(elf, "rb") as f:
                    f.seek(offset + base - vma)
                    if f.read(4) != REPORT_SIGNATURE:
                        raise RunError(f"{REPORT_SYMBOL} in {elf} does not "
                                       "begin with its signature")
                return


def window_offsets(elf):
    """Where the report's window corners lie in the program's segment;
    zeros (the window not known) when there is no symbol table."""
    if not elf or not os.path.exists(elf):
        return [0, 0, 0, 0]
    out = subprocess.run(["nm", elf], capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2] == REPORT_SYMBOL:
            base = int(parts[0], 16)
            _check_signature(elf, base)
            return [base + len(REPORT_SIGNATURE) + i for i in range(4)]
    raise RunError(f"{elf} has no {REPORT_SYMBOL}: the program no longer "
                   "reports its console as the harness reads it")


@dataclass
class CallerSetup:
    """How KEYFEED sets up a caller the program does not set up itself:
    the VGA's scan lines before the mode (12h/30h's AL), a ROM font after
    it (11h 8x14, 12h 8x8, 14h 8x16), or a VESA mode instead (4F02h)."""
    scan_lines: int = 0xFF
    rom_font: int = 0
    vesa: int = 0
    # Conventional memory taken until the largest free block is this many
    # paragraphs (a resident program that leaves little); 0: none taken.
    leave_paragraphs: int = 0
    # Extended memory taken until the largest free XMS block is this many
    # KB (a nearly full XMS); None: none taken.
    leave_xms_kb: int = None


def write_plan(path, keys, typeahead, capture_rows, caller, offsets, setup=None):
    """The caller's screen, when given, is set up in its own mode first
    (and as setup says, when given: its rows then come from the BIOS)."""
    setup = setup or CallerSetup()
    plan = struct.pack("<4sBB4BHH4HBBBBHHH", b"KFP1", capture_rows, 1 if caller else 0,
                       *(caller.cursor[0] - 1, caller.cursor[1] - 1) if caller else (0, 0),
                       *(caller.shape if caller else (0, 0)), len(typeahead), len(keys), *offsets,
                       caller.mode & 0xFF if caller else 0xFF,
                       1 if caller and caller.mode >= 0x100 and not (setup.rom_font or setup.vesa) else 0,
                       setup.scan_lines, setup.rom_font, setup.vesa, setup.leave_paragraphs,
                       0xFFFF if setup.leave_xms_kb is None else setup.leave_xms_kb)
    plan += struct.pack(f"<{len(typeahead)}H", *typeahead) + struct.pack(f"<{len(keys)}H", *keys)
    if caller:
        cells = caller.cells[:caller.rows * caller.columns][:SCREEN_CELLS]
        plan += struct.pack(f"<{SCREEN_CELLS}H", *(cells + [0x0720] * (SCREEN_CELLS - len(cells))))
    with open(path, "wb") as f:
        f.write(plan)


def _batch(fixture, words, program, before=()):
    lines = ["@echo off", *before]
    # A drive a command makes (SUBST E: ...) is reported too.
    made = [c.split()[1][0].upper() for c in before if c.upper().startswith("SUBST ")]
    for letter, drive in fixture.drives.items():
        if drive.ready:
            lines += [f"{letter}:", f"CD \\{drive.cd}"]
    lines.append(f"{fixture.current}:")
    y = RESULTS_DRIVE
    lines += [f"{y}:\\KEYFEED.COM I {y}:\\PLAN.BIN",
              # A plan KEYFEED cannot take: no program, no dump.
              "IF ERRORLEVEL 1 GOTO DONE",
              f"{y}:\\KEYFEED.COM M",
              f"{program} {' '.join(words)}".rstrip(),
              # The key a notice leaves is read before the shell runs on.
              f"{y}:\\KEYFEED.COM D {y}:\\RESULT.BIN {''.join(l for l, d in fixture.drives.items() if d.ready)}{''.join(made)}",
              "IF ERRORLEVEL 255 GOTO E255",
              "IF ERRORLEVEL 1 GOTO E1",
              f"ECHO 0>{y}:\\ERRLVL.TXT",
              "GOTO DONE",
              ":E255",
              f"ECHO 255>{y}:\\ERRLVL.TXT",
              "GOTO DONE",
              ":E1",
              f"ECHO other>{y}:\\ERRLVL.TXT",
              ":DONE",
              f"CD>{y}:\\CD.TXT"]
    return "\r\n".join(lines) + "\r\n"


def _imgmount(letter, path, geometry):
    if path.endswith(".iso"):
        return f'imgmount {letter} "{path}" -t iso'
    if path.endswith(".dir"):  # a host folder as a drive
        return f'mount {letter} "{path}"'
    if geometry:
        return f'imgmount {letter} "{path}" -t hdd -fs fat -size {geometry}'
    return f'imgmount {letter} "{path}" -t floppy'


def dosbox_config(machine, cycles, mounts, emulator="dosbox", cputype="386", memory=None,
                  geometries=None):
    """memory: the PC's memory, (memsize in MB, XMS on); default 16 MB
    with XMS. geometries: letter -> imgmount -size of a hard disk image."""
    memsize, xms = memory or (16, True)
    geometries = geometries or {}
    autoexec = [f'mount {RESULTS_DRIVE} "{mounts[RESULTS_DRIVE]}"']
    autoexec += [_imgmount(l, p, geometries.get(l)) for l, p in mounts.items()
                 if l != RESULTS_DRIVE]
    autoexec += [f"{RESULTS_DRIVE}:", "CALL RUN.BAT"]
    autoexec += ["exit"] if emulator == "dosbox" else [f"ECHO {DONE_MARKER}"]
    return "\n".join([
        "[sdl]", "output=surface", "usescancodes=false",
        "[dosbox]", f"machine={machine}", f"memsize={memsize}",
        "[render]", "frameskip=0",
        "[cpu]", "core=normal", f"cputype={cputype}", f"cycles=fixed {cycles}",
        "[mixer]", "nosound=true",
        "[speaker]", "pcspeaker=false", "tandy=off",
        "[dos]", "keyboardlayout=none", f"xms={'true' if xms else 'false'}",
        "[autoexec]", *autoexec, ""])


def run_dosbox(workdir, machine, cycles, images, timeout, emulator="dosbox", cputype="386",
               memory=None):
    """Runs workdir/y/RUN.BAT in the emulator with workdir/y as Y: and the
    images (letter -> path under workdir); memory as dosbox_config takes
    it."""
    if emulator not in EMULATORS:
        raise RunError(f"emulator must be one of {', '.join(EMULATORS)}")
    mounts = {RESULTS_DRIVE: os.path.join(workdir, "y"), **images}
    geometries = {l: fixture_image.hard_disk_geometry(p) for l, p in images.items()}
    if emulator == "dosbox-x":  # inside its own file system, under workdir
        mounts = {l: os.path.relpath(p, workdir).replace(os.sep, "/") for l, p in mounts.items()}
    conf = os.path.join(workdir, f"{emulator}.conf")
    with open(conf, "w") as f:
        f.write(dosbox_config(machine, cycles, mounts, emulator, cputype, memory, geometries))
    if emulator == "dosbox":
        home = os.path.join(workdir, "home")  # DOSBox writes its config there
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=home)
        command = ["dosbox", "-conf", conf, "-exit"]
    else:
        env = os.environ
        command = ["node", DOSBOX_X, workdir, conf, DONE_MARKER, str(timeout)]
    try:
        done = subprocess.run(command, env=env, timeout=timeout + 30, cwd=workdir,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    except subprocess.TimeoutExpired:
        raise RunError(f"{emulator} did not finish within {timeout} s (workdir {workdir})")
    if emulator == "dosbox-x" and done.returncode != 0:
        why = f"did not finish within {timeout} s" if done.returncode == 1 else "failed"
        raise RunError(f"DOSBox-X {why}: {done.stderr.strip()[-2000:]} (workdir {workdir}, "
                       "log dosbox-x.log)")


def run_dos(com, keyfeed, fixture_path, keys="", typeahead="", words=(), machine="vgaonly",
            caller=None, cycles=20000, timeout=120, workdir=None, elf=None, emulator="dosbox",
            floppy=None, memory=None, setup=None, kinds=None, before=()):
    """Runs one scenario; returns a DosRun. With floppy (an image holding
    DIRPICK.COM), the program runs from that floppy as A: instead of from
    Y:. memory: (memsize in MB, XMS on), as dosbox_config takes it.
    kinds: letter -> "iso" or "folder" (fixture_image.build_images).
    before: DOS commands the batch runs before KEYFEED (SUBST, ...)."""
    if machine not in MACHINES + OTHER_MACHINES:
        raise RunError(f"machine must be one of {', '.join(MACHINES + OTHER_MACHINES)}")
    with open(fixture_path, encoding="utf-8") as f:
        fixture = fixture_image.parse_fixture(f.read(), fixture_path)
    own = workdir is None
    workdir = workdir or tempfile.mkdtemp(prefix="dirpick-dosbox-")
    try:
        ydir = os.path.join(workdir, "y")
        os.makedirs(ydir, exist_ok=True)
        images = fixture_image.build_images(fixture, os.path.join(workdir, "img"), kinds)
        if floppy:
            if "A" in images:
                raise RunError("the fixture has an A: of its own")
            images["A"] = os.path.join(workdir, "img", "program.img")
            shutil.copy(floppy, images["A"])
            program = "A:\\DIRPICK.COM"
        else:
            shutil.copy(com, os.path.join(ydir, "DIRPICK.COM"))
            program = f"{RESULTS_DRIVE}:\\DIRPICK.COM"
        shutil.copy(keyfeed, os.path.join(ydir, "KEYFEED.COM"))
        key_list, ahead = key_words(keys), key_words(typeahead)
        capture_rows = 50 if "/50" in words or (caller and caller.mode >= 0x100) else 25
        write_plan(os.path.join(ydir, "PLAN.BIN"), key_list, ahead, capture_rows, caller,
                   window_offsets(elf), setup)
        with open(os.path.join(ydir, "RUN.BAT"), "w", newline="") as f:
            f.write(_batch(fixture, words, program, before))
        run_dosbox(workdir, machine, cycles, images, timeout, emulator, memory=memory)
        refused = _read_text(os.path.join(ydir, "KFAIL.TXT"))
        if refused:
            raise RunError(f"KEYFEED refused the plan: {refused} (workdir {workdir})")
        result = os.path.join(ydir, "RESULT.BIN")
        if not os.path.exists(result):
            raise RunError(f"DOSBox left no RESULT.BIN (workdir {workdir})")
        run = parse_result(open(result, "rb").read())
        if run.fault:
            raise RunError(fault_message(program, run.fault, workdir))
        run.errorlevel = _read_text(os.path.join(ydir, "ERRLVL.TXT"))
        run.cd = _read_text(os.path.join(ydir, "CD.TXT"))
        for letter, drive in fixture.drives.items():
            if not drive.ready:
                run.cwds[letter] = "not ready"
        return run
    finally:
        if own:
            shutil.rmtree(workdir, ignore_errors=True)


def finish(what, problems, work, keep, held="holds"):
    """A test tool's end: each problem, then one line; the work folder
    removed when all held and it was not asked to be kept. The exit
    status: 0 when all held, 1 when not."""
    for problem in problems:
        print(problem)
    print(f"{what}: {'%d problems (runs in %s)' % (len(problems), work) if problems else held}")
    if not problems and not keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if problems else 0


def fault_message(program, where, workdir):
    cs, ip = where
    return (f"{program} raised a general-protection fault (int 0Dh; in real mode an access "
            f"across offset FFFFh of a segment) at {cs:04X}:{ip:04X} and was ended there "
            f"(workdir {workdir}; the offset is the program's own address, see nm)")


def _read_text(path):
    try:
        return open(path, encoding="ascii", errors="replace").read().strip()
    except OSError:
        return ""
