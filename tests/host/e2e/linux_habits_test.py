"""What a Linux user expects of a folder picker, in a real terminal (tmux):
any terminal from 80x24, the highlight where you are, real names, the
drives named at the prompt, hidden folders on a key, a start under / that
reads only its own top folder, every folder in reach.

Usage: linux_habits_test.py DIRPICK CASE"""

import os
import shlex

import terminal_test
from terminal_test import Run
from tmux_pane import Pane, run_cases, wait_for_file

TREE_SHOWN = "Navigate tree using"


def rows(pane):
    return pane.screen().split("\n")


def case_every_screen_fits_80x24(ws):
    # The tree, the drive prompt and its refusal, and the notice of a
    # drive with no subfolders: each whole on 24 rows, the frame's bottom
    # and the key help included.
    ws.dir("tree/one")
    ws.dir("tree/two")
    empty = ws.dir("empty")
    run = Run(ws, ["--drive", "C=" + ws.path("tree"), "--drive", "D=" + empty],
              start=ws.path("tree"), height=24, width=80)
    screen = run.pane.wait_for(TREE_SHOWN)
    lines = screen.split("\n")
    assert "make the window" not in screen, screen
    help_row = [i for i, r in enumerate(lines) if "Navigate tree" in r][0]
    assert help_row == 22 and "╚" in lines[23], lines  # its frame, row 24
    assert any("╚" in r for r in lines[5:20]), lines  # the tree's frame
    run.pane.keys("F10")
    run.pane.wait_for("Type a letter from A - D or press Esc")
    run.pane.text("x")
    screen = run.pane.wait_for("Disk Not Ready in drive X.   Press any key")
    assert "Disk Not Ready" in screen.split("\n")[23], screen
    run.pane.keys("Space")
    run.pane.wait_for("Type a letter from A - D or press Esc")
    run.pane.text("d")
    run.pane.wait_for("There are no sub-directories on D")
    run.pane.keys("Escape")
    rc, out = run.result()
    assert (rc, out) == (0, (ws.path("tree") + "\n").encode()), (rc, out)


def case_25_rows_leave_the_row_below_for_the_host_path(ws):
    # On 80x25 the PC screen's last row, never drawn, gives way to the
    # host path; one row less is still a screen, two rows less are not.
    ws.dir("one")
    run = Run(ws, ["--drive", "C=" + ws.root], height=25, width=80)
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("Down")
    run.pane.wait_until(lambda: rows(run.pane)[24].rstrip() ==
                        ws.path("one"), "the host path on row 25")
    run.pane.resize(80, 23)
    run.pane.wait_for("make the window at least 80×24")
    run.pane.resize(80, 24)
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("Enter")
    assert run.result() == (0, (ws.path("one") + "\n").encode())


if __name__ == "__main__":
    run_cases(globals(), vars(terminal_test))
