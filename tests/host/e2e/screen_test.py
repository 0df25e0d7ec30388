"""dirpick's screen in a real terminal (tmux): where the PC screen stands,
the row below it, colours by terminal type, the cursor, and the keys a
Linux user expects on top of the program's own.

Usage: screen_test.py DIRPICK CASE"""

import os
import shlex
import signal
import subprocess
import sys
import time

from tmux_pane import Pane, Workspace, run_cases, wait_for_file

# The key help is drawn once the tree is read and the program waits for a
# key; the selected-path strip already shows during the scan, when the
# tree's rows are not drawn and PgDn, letters and the mouse do nothing yet.
TREE_SHOWN = "Navigate tree using"

DIRPICK = None


class Run:
    """dirpick in a pane of the given size; its output and status kept."""

    def __init__(self, ws, args, width=100, height=30, env=None, start=None,
                 term="screen", dos_names=True):
        self.ws = ws
        if dos_names:
            args = ["--dos-names"] + list(args)  # the PC's own screen
        q = shlex.quote
        self.tag = "%d" % time.monotonic_ns()
        # tmux gives its panes its own TERM; the one under test is set here.
        script = "cd %s; TERM=%s %s %s > %s; echo $? > %s; sleep 60" % (
            q(start or ws.root), q(term), q(DIRPICK),
            " ".join(q(a) for a in args), q(self.file("out")),
            q(self.file("rc")))
        self.pane = Pane("bash --norc --noprofile -c %s" % q(script),
                         width=width, height=height, env=env)
        ws.panes.append(self.pane)

    def file(self, name):
        return self.ws.path(name + "." + self.tag)

    def result(self):
        rc = int(wait_for_file(self.file("rc")))
        with open(self.file("out"), "rb") as f:
            return rc, f.read()

    def rows(self):
        return self.pane.screen().split("\n")


def home(ws):
    ws.dir("My Documents/notes")
    ws.dir("zeta")
    return ["--drive", "C=" + ws.root]


def case_centred_with_the_host_path_below(ws):
    args = home(ws)
    run = Run(ws, args, width=100, height=30)
    run.pane.wait_for(TREE_SHOWN)
    rows = run.rows()
    # 80 x 25 in 100 x 30: 10 columns and 2 rows of margin at the top left.
    frame = [i for i, r in enumerate(rows) if "╔" in r]
    assert frame and rows[frame[0]].index("╔") >= 10, rows
    help_row = [i for i, r in enumerate(rows) if "Navigate tree" in r][0]
    assert help_row == 2 + 22, (help_row, rows)
    assert rows[27].startswith(ws.root + "  "), rows[27]
    assert rows[27].rstrip().endswith(". shows dot-folders"), rows[27]
    assert run.pane.display("#{cursor_flag}") == "0", "terminal cursor shows"
    run.pane.keys("Down")
    run.pane.wait_for("Selected path is C:\\MYDOCU~1")
    run.pane.wait_until(
        lambda: run.rows()[27].startswith(ws.path("My Documents") + "  "),
        "the real name in the row below the screen")
    run.pane.keys("Escape")
    assert run.result()[0] == 0


def case_long_host_path_is_shortened_in_the_middle(ws):
    deep = "a-rather-long-folder-name/" * 4 + "the-end"
    ws.dir(deep)
    run = Run(ws, ["--drive", "C=" + ws.root], width=80, height=26)
    run.pane.wait_for(TREE_SHOWN)
    for _ in range(5):
        run.pane.keys("Down")
    run.pane.wait_for("Selected path is C:" + "\\A-RATH~1" * 4 + "\\THE-END")
    run.pane.wait_until(lambda: run.rows()[25].rstrip().endswith("the-end"),
                        "the folder's own name at the end of the row")
    shown = run.rows()[25].rstrip()
    assert "…" in shown and shown.startswith(ws.root[:20]), shown
    assert len(shown) <= 80, shown
    run.pane.keys("Escape")
    assert run.result()[0] == 0


def case_colours_on_every_terminal_type(ws):
    ws.dir("one")
    bold_yellow_on_blue = "\x1b[1m\x1b[33m\x1b[44m"
    expected = {  # the text, and the highlighted name
        "screen": (bold_yellow_on_blue, "\x1b[34m\x1b[47mONE"),
        "xterm": (bold_yellow_on_blue, "\x1b[34m\x1b[47mONE"),
        "linux": (bold_yellow_on_blue, "\x1b[34m\x1b[47mONE"),
        # The nearest of the 256: yellow FFFF55 is 227, blue 0000AA 19,
        # light grey AAAAAA the grey 248.
        "xterm-256color": ("\x1b[38;5;227m\x1b[48;5;19m",
                           "\x1b[38;5;19m\x1b[48;5;248mONE"),
    }
    for term in list(expected) + ["xterm-mono"]:
        run = Run(ws, ["--drive", "C=" + ws.root, "--color=always"],
                  term=term)
        run.pane.wait_for(TREE_SHOWN)
        run.pane.keys("Down")
        run.pane.wait_for("Selected path is C:\\ONE")
        # The strip and the tree's rows may reach tmux in more than one
        # write: wait for each colour rather than read the screen once.
        if term in expected:
            for want in expected[term]:
                run.pane.wait_for(want, colours=True)
        else:  # no colour at all: the highlight in reverse video
            screen = run.pane.wait_for("7m\x1b[39m\x1b[49mONE", colours=True)
            assert "44m" not in screen and "47m" not in screen, screen
        run.pane.keys("Escape")
        assert run.result()[0] == 0, term


def case_rows_from_the_terminal_height(ws):
    for i in range(60):
        ws.dir("d%02d" % i)
    # (terminal height, options, rows of the PC screen)
    for height, args, rows in ((60, [], 50), (46, [], 43), (30, [], 25),
                               (60, ["--rows", "25"], 25),
                               (60, ["--rows", "43"], 43)):
        run = Run(ws, ["--drive", "C=" + ws.root] + args, height=height)
        run.pane.wait_for(TREE_SHOWN)
        screen = run.rows()
        top = [i for i, r in enumerate(screen) if "Selected path" in r][0] - 1
        bottom = [i for i, r in enumerate(screen) if "Navigate tree" in r][0]
        # the key help stands on the third row from the bottom
        assert bottom + 3 - top == rows, (height, args, top, bottom, screen)
        assert top == (height - rows) // 2, (height, args, top)
        run.pane.keys("Escape")
        assert run.result()[0] == 0
    for args, message in ((["--rows", "30"], "is not 25, 43 or 50"),
                          (["--rows", "25", "/50"], "/50 asks for 43 or 50"),
                          (["--adapter", "cga", "--rows", "43"],
                           "25 rows only")):
        r = subprocess.run([DIRPICK] + args, capture_output=True, text=True,
                           stdin=subprocess.DEVNULL)
        assert (r.returncode, r.stdout) == (2, ""), (args, r)
        assert message in r.stderr, (args, r.stderr)


def mouse(button, column, row):
    """An X10 mouse report, as xterm and tmux send it (0-based cell)."""
    return "\x1b[M" + chr(32 + button) + chr(33 + column) + chr(33 + row)


# (terminal, the PC screen, rows of the tree's view): the view has the
# screen's rows less 14, one less again when that is even (its empty
# first and last lines keep it symmetric about the middle row).
SIZES = [((80, 24), (80, 25), 11), ((97, 31), (97, 31), 17),
         ((120, 40), (120, 40), 25), ((200, 60), (200, 60), 45)]


def centred(columns, length):
    """The 0-based column a centred text of length starts in."""
    return (columns + 1) // 2 - length // 2 - 1


def case_the_pc_screen_as_big_as_the_terminal(ws):
    for i in range(60):
        ws.dir("d%02d" % i)
    empty = ws.dir("empty")
    args = ["--drive", "C=" + ws.root, "--drive", "D=" + empty]
    for (width, height), (columns, rows), view in SIZES:
        what = "%dx%d" % (width, height)
        run = Run(ws, args, width=width, height=height, dos_names=False)
        run.pane.wait_for(TREE_SHOWN)
        screen = run.rows()
        # The strip: the screen's width less 10, centred on row 2.
        top = screen[0]
        assert top.index("╔") == centred(columns, columns - 10) - 1, \
            (what, top)
        assert top.rstrip().endswith("╗") and \
            len(top.strip()) == columns - 8, (what, top)
        # The tree's rows (the root's and its folders'), and the key help
        # on the third row from the PC screen's bottom.
        tree = [r for r in screen if "C:\\" in r and "║" in r
                and "Selected" not in r or "── d" in r]
        assert len(tree) == view, (what, len(tree), screen)
        help_row = [i for i, r in enumerate(screen) if "Navigate" in r][0]
        assert help_row == rows - 3, (what, help_row)
        # Over the PC screen's last row, the row below it with the host
        # path; 80x24 leaves that row out.
        if height >= rows:
            assert screen[height - 1].startswith(ws.root), (what, screen)
        # PgDn: a page of the view's rows down.
        run.pane.keys("PageDown")
        run.pane.wait_for("Selected path is C:\\d%02d " % (view - 1))
        # F10: the prompt on row 12, nothing of the tree left on any row.
        run.pane.keys("F10")
        screen = run.pane.wait_for("Type a letter from A - D or press Esc")
        assert screen.split("\n")[11].index(" Type a letter") == \
            centred(columns, 39), (what, screen)
        assert "░" not in screen and "Navigate" not in screen, screen
        run.pane.text("1")
        screen = run.pane.wait_for("Disk Not Ready in drive 1")
        low = screen.split("\n")[rows - 2]
        assert "Disk Not Ready in drive 1.   Press any key" in low, low
        run.pane.keys("Space")
        run.pane.wait_for("Type a letter from A - D or press Esc")
        # D has no folders: its notice, centred on the middle row.
        run.pane.text("d")
        screen = run.pane.wait_for("There are no sub-directories on D:")
        row = screen.split("\n")[(rows - 1) // 2 - 1]
        assert row.index("There are no") == centred(columns, 75) + 6, \
            (what, row)
        run.pane.keys("Escape")
        assert run.result()[0] == 0, what


def case_a_resize_keeps_the_size_the_screen_started_with(ws):
    # The program laid its screen out for the terminal it started in: a
    # smaller window asks for that size again, a bigger one centres it.
    ws.dir("one")
    run = Run(ws, ["--drive", "C=" + ws.root], width=120, height=40,
              dos_names=False)
    run.pane.wait_for(TREE_SHOWN)
    run.pane.resize(100, 30)
    run.pane.wait_for("make the window at least 120×39")
    run.pane.resize(130, 44)
    screen = run.pane.wait_for(TREE_SHOWN)
    rows = screen.split("\n")
    strip = [r for r in rows if "╔" in r][0]
    assert strip.index("╔") == 5 + centred(120, 110) - 1, strip
    run.pane.keys("Down")
    run.pane.wait_for("Selected path is C:\\one")
    run.pane.keys("Escape")
    assert run.result()[0] == 0


def case_page_keys_letters_and_the_mouse(ws):
    for name in ["alpha", "beta", "bravo"] + ["d%d" % i for i in range(10, 49)]:
        ws.dir(name)
    run = Run(ws, ["--drive", "C=" + ws.root], term="screen")
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("NPage")  # 11 rows a page: C:\ 0, ALPHA 1, ..., D17 11
    run.pane.wait_for("Selected path is C:\\D17")
    run.pane.keys("End")
    run.pane.wait_for("Selected path is C:\\D48")
    run.pane.keys("PPage")
    run.pane.wait_for("Selected path is C:\\D37")
    run.pane.text("b")
    run.pane.wait_for("Selected path is C:\\BETA")
    run.pane.text("r")  # within the second: "BR"
    run.pane.wait_for("Selected path is C:\\BRAVO")
    rows = run.rows()
    d12 = [i for i, r in enumerate(rows) if "── D12" in r][0]
    column = rows[d12].index("D12")
    run.pane.text(mouse(0, column, d12) + mouse(3, column, d12))
    run.pane.wait_for("Selected path is C:\\D12")
    run.pane.text(mouse(65, column, d12))  # the wheel, down
    run.pane.wait_for("Selected path is C:\\D15")
    run.pane.keys("Escape")
    assert run.result() == (0, (ws.root + "\n").encode())
    assert run.pane.display("#{mouse_any_flag}") == "0", "mouse left on"

    picked = Run(ws, ["--drive", "C=" + ws.root], term="screen")
    picked.pane.wait_for(TREE_SHOWN)
    rows = picked.rows()
    beta = [i for i, r in enumerate(rows) if "── BETA" in r][0]
    column = rows[beta].index("BETA")
    click = mouse(0, column, beta) + mouse(3, column, beta)
    picked.pane.text(click + click)
    assert picked.result() == (0, (ws.path("beta") + "\n").encode())


def case_keys_the_terminal_type_does_not_name_do_nothing(ws):
    # tmux sends Ctrl-Left and Shift-F5 as xterm does; TERM=screen names
    # neither, so they come as Esc and the rest of the sequence.
    for name in ("alpha", "beta", "delta"):  # a "D" left over would find delta
        ws.dir(name)
    run = Run(ws, ["--drive", "C=" + ws.root], term="screen")
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("Down")
    run.pane.wait_for("Selected path is C:\\ALPHA")
    run.pane.keys("C-Left", "S-F5")
    run.pane.keys("Down")
    run.pane.wait_for("Selected path is C:\\BETA")
    run.pane.keys("Escape")  # a lone Esc is still Esc
    assert run.result() == (0, (ws.root + "\n").encode())


def case_cursor_keys_in_both_modes(ws):
    # Keys typed with the command reach dirpick before it turns keypad
    # mode on, so they come in the normal-mode forms (Esc [ B), which many
    # terminals send always; typed at once they keep their order. Each
    # terminal's forms are read whatever TERM names.
    for i in range(10, 40):
        ws.dir("d%d" % i)
    run = Run(ws, ["--drive", "C=" + ws.root])
    run.pane.text("\x1b[B" * 3 + "\r")
    assert run.result() == (0, (ws.path("d12") + "\n").encode())

    run = Run(ws, ["--drive", "C=" + ws.root])
    run.pane.wait_for(TREE_SHOWN)
    for keys, path in (("\x1b[B\x1b[B", "D11"),  # xterm's normal Down
                       ("\x1b[6~", "D22"),      # PgDn: a page, 11 rows
                       ("\x1b[8~", "D39"),      # rxvt's End
                       ("\x1b[1~", ""),         # Home of screen and tmux
                       ("\x1bOB", "D10"),       # application-mode Down
                       ("\x1b[4~", "D39"),      # the Linux console's End
                       ("\x1b[H", "")):         # xterm's normal Home
        run.pane.text(keys)
        run.pane.wait_for("Selected path is C:\\%s " % path)
    run.pane.text("\x1b[21~")  # F10: the drive prompt
    run.pane.wait_for("Type a letter from A")
    run.pane.keys("Escape")
    run.pane.wait_for(TREE_SHOWN)
    run.pane.text("\x1b[B\r")
    assert run.result() == (0, (ws.path("d10") + "\n").encode())


def case_mouse_given_back_after_a_signal(ws):
    ws.dir("x")
    run = Run(ws, ["--drive", "C=" + ws.root])
    run.pane.wait_for("Selected path is")
    assert run.pane.display("#{mouse_any_flag}") == "1", "no mouse asked for"
    child = subprocess.run(["pgrep", "-P", str(run.pane.pane_pid())],
                           capture_output=True, text=True).stdout.split()
    assert len(child) == 1, child
    os.kill(int(child[0]), signal.SIGTERM)
    assert run.result() == (128 + signal.SIGTERM, b"")
    assert run.pane.display("#{mouse_any_flag}") == "0", "mouse left on"


if __name__ == "__main__":
    run_cases(globals())
