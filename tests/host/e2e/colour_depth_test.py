"""The colours the terminal receives, read from dirpick's own bytes on a
pseudo-terminal: the VGA's RGB values where COLORTERM says the terminal
takes any colour, the nearest of the 256 on a 256-colour terminal, the
terminal's 16 or 8 where it has no more, none with NO_COLOR or
--color=never.

Usage: colour_depth_test.py DIRPICK [CASE ...] | --list"""

import fcntl
import os
import re
import select
import struct
import subprocess
import termios
import time

from tmux_pane import run_cases

VGA = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500,
       0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF,
       0xFFFF55, 0xFFFFFF}


def received(ws, env, options=()):
    """Every byte dirpick writes to its terminal from start to Esc."""
    os.makedirs(ws.path("one"))
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 0, 0))
    full = {k: v for k, v in os.environ.items()
            if k not in ("NO_COLOR", "COLORTERM")}
    full.update({"LANG": "C.UTF-8"}, **env)

    def own_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    program = subprocess.Popen(
        # --dos-names: the PC's own screen, ONE its marker
        [DIRPICK, "--dos-names", "--drive", "C=" + ws.root] + list(options),
        stdin=slave, stdout=subprocess.DEVNULL, stderr=slave, env=full,
        preexec_fn=own_terminal)
    os.close(slave)
    shown = b""
    deadline = time.monotonic() + 20
    sent = False
    while True:
        assert time.monotonic() < deadline, shown[-2000:]
        ready, _, _ = select.select([master], [], [], 0.2)
        try:
            chunk = os.read(master, 65536) if ready else b""
        except OSError:  # the program has ended and closed the terminal
            break
        if ready and not chunk:
            break
        shown += chunk
        if not sent and b"ONE" in shown:
            os.write(master, b"\x1b")  # Esc: leave
            sent = True
    assert program.wait(timeout=10) == 0
    os.close(master)
    return shown


def colours(shown):
    """The foregrounds and backgrounds the SGR sequences set: ("rgb", n),
    ("256", n) or ("basic", n) for 30-37, 40-47, 90-97 and 100-107."""
    found = set()
    for params in re.findall(rb"\x1b\[([0-9;:]*)m", shown):
        words = params.decode().split(";")
        i = 0
        while i < len(words):
            w = words[i]
            if w.startswith(("38:2:", "48:2:")):  # 38:2::R:G:B
                r, g, b = (int(x) for x in w.split(":")[-3:])
                found.add((w[0], "rgb", r << 16 | g << 8 | b))
            elif w in ("38", "48") and words[i + 1] == "2":
                r, g, b = (int(x) for x in words[i + 2:i + 5])
                found.add((w[0], "rgb", r << 16 | g << 8 | b))
                i += 4
            elif w in ("38", "48") and words[i + 1] == "5":
                found.add((w[0], "256", int(words[i + 2])))
                i += 2
            elif re.fullmatch(r"(3|4|9|10)[0-7]", w):
                found.add(("3" if w[0] in "39" else "4", "basic", int(w)))
            i += 1
    return found


def case_any_colour_gets_the_vga_rgb(ws):
    for depth in ("truecolor", "24bit"):
        got = colours(received(ws, {"TERM": "xterm-256color",
                                    "COLORTERM": depth}))
        # The highlight: bright white on light grey.
        assert ("3", "rgb", 0xFFFFFF) in got and ("4", "rgb", 0xAAAAAA) in got
        assert ("4", "rgb", 0x0000AA) in got, got  # the blue of the frame
        # Every colour is the VGA's; black goes as 010101 (0-7 would be
        # the terminal's own palette). Only the margin around the PC
        # screen keeps the terminal's own pair (37 on 40).
        assert {n for _, kind, n in got if kind == "rgb"} <= (
            VGA - {0}) | {0x010101}, got
        assert {n for _, kind, n in got if kind != "rgb"} <= {37, 40}, got
        os.rmdir(ws.path("one"))


def case_256_colours_get_the_nearest_fixed_ones(ws):
    got = colours(received(ws, {"TERM": "xterm-256color"}))
    # FFFFFF is the cube's 231, AAAAAA the grey 248 (A8A8A8), 0000AA the
    # cube's 19 (0000AF).
    for want in (("3", "256", 231), ("4", "256", 248), ("4", "256", 19)):
        assert want in got, (want, got)
    # Only the margin around the PC screen keeps the terminal's own pair
    # (37 on 40); the PC's cells never use the changeable colours 0-15.
    assert all(n >= 16 for _, kind, n in got if kind == "256"), got
    assert {n for _, kind, n in got if kind == "basic"} <= {37, 40}, got


def case_sixteen_and_eight_colours_as_the_terminal_has_them(ws):
    # No direct-colour entry for these types: their own colours, even
    # when COLORTERM says more.
    for term, highlight in (("linux", ("4", "basic", 47)),
                            ("screen", ("4", "basic", 47))):
        got = colours(received(ws, {"TERM": term, "COLORTERM": "truecolor"}))
        assert highlight in got, (term, got)
        assert all(kind == "basic" for _, kind, _ in got), (term, got)
        os.rmdir(ws.path("one"))


def case_no_colour_means_none(ws):
    for env, options in (({"NO_COLOR": "1"}, ()), ({}, ("--color=never",))):
        env = dict(env, TERM="xterm-256color", COLORTERM="truecolor")
        got = colours(received(ws, env, options))
        assert not got, (env, options, got)
        os.rmdir(ws.path("one"))
    # --color=always wins over NO_COLOR, in RGB too.
    got = colours(received(ws, {"TERM": "xterm-256color",
                                "COLORTERM": "truecolor", "NO_COLOR": "1"},
                           ("--color=always",)))
    assert ("4", "rgb", 0xAAAAAA) in got, got


if __name__ == "__main__":
    run_cases(globals())
