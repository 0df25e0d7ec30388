"""Makes docs/screenshot.png from a real run: dirpick in tmux over a small
home folder, the pane captured with its colours and drawn with the VGA
palette through ImageMagick (pango text).

Usage: screenshot.py DIRPICK OUT.png"""

import os
import re
import subprocess
import sys

from tmux_pane import Pane, Workspace

# ANSI colour numbers as the VGA draws them.
PALETTE = ["#000000", "#AA0000", "#00AA00", "#AA5500", "#0000AA", "#AA00AA",
           "#00AAAA", "#AAAAAA", "#555555", "#FF5555", "#55FF55", "#FFFF55",
           "#5555FF", "#FF55FF", "#55FFFF", "#FFFFFF"]


def escape(text):
    # Numeric entities: ImageMagick turns "&amp;" back into "&", and takes
    # backslashes as its own escapes, before pango reads the markup.
    return "".join("&#%d;" % ord(c) if c in "&<>\\" else c for c in text)


def markup(capture):
    out = []
    fg, bg, reverse = 7, 0, False
    for line in capture.splitlines():
        for token in re.split(r"(\x1b\[[0-9;]*m)", line):
            if token.startswith("\x1b["):
                codes = [int(c) if c else 0 for c in token[2:-1].split(";")]
                for c in codes:
                    if c == 0:
                        fg, bg, reverse = 7, 0, False
                    elif c == 7:
                        reverse = True
                    elif 30 <= c <= 37:
                        fg = c - 30
                    elif 90 <= c <= 97:
                        fg = c - 90 + 8
                    elif c == 39:
                        fg = 7
                    elif 40 <= c <= 47:
                        bg = c - 40
                    elif c == 49:
                        bg = 0
            elif token:
                f, b = (bg, fg) if reverse else (fg, bg)
                out.append('<span foreground="%s" background="%s">%s</span>'
                           % (PALETTE[f], PALETTE[b], escape(token)))
        out.append("\n")
    return "".join(out)


def main(dirpick, png):
    ws = Workspace()
    try:
        for folder in ["Documents/Letters", "Documents/Taxes 2024",
                       "Downloads", "Music/Jazz", "Music/Rock",
                       "Pictures/Holidays 2023", "Projects/dirpick/src",
                       "Projects/dirpick/tests", "Projects/website",
                       ".config/fish"]:
            ws.dir("home/" + folder)
        pane = Pane("cd %s && %s --drive C=%s; sleep 60" % (
            ws.path("home/Projects"), dirpick, ws.path("home")),
            width=80, height=25)
        ws.panes.append(pane)
        pane.wait_for("Selected path is")
        for _ in range(3):
            pane.keys("Down")
        pane.wait_for("Selected path is C:\\DOCUME~1\\TAXES2~1")
        capture = pane.screen(colours=True)
        text = ('<span font="DejaVu Sans Mono 15">%s</span>'
                % markup(capture).rstrip("\n"))
        subprocess.run(["convert", "-background", "#000000",
                        "pango:" + text, "-bordercolor",
                        "#000000", "-border", "12", png], check=True)
    finally:
        ws.close()


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2])
