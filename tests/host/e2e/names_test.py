"""Host folder names as the user meets them, and "dirpick DIR", in a real
terminal (tmux) and a real bash.

Usage: names_test.py DIRPICK CASE"""

import os
import shlex
import subprocess
import sys

import terminal_test
from terminal_test import Run
from tmux_pane import Pane, Workspace, run_cases, wait_for_file

# The key help is drawn once the tree is read and the program waits for a
# key; the selected-path strip already shows during the scan, when the
# tree's rows are not drawn and PgDn, letters and the mouse do nothing yet.
TREE_SHOWN = "Navigate tree using"


def tree_names(screen):
    """The names on the tree's rows, top to bottom."""
    rows = [line.strip("║░ ") for line in screen.splitlines()]
    return [r.split("── ", 1)[1] for r in rows if "── " in r]


def make_named_tree(ws):
    for name in ("Résumé/2024", "Документы", "Мои документы", "下载",
                 "über", "caf\udce9"):  # the last: Latin-1 bytes, not UTF-8
        ws.dir(name)


def case_names_show_and_dp_cds_into_an_accented_folder(ws):
    make_named_tree(ws)
    start = ws.dir("start")
    q = shlex.quote
    script = ('eval "$(dirpick --init bash)"; cd %s; dp --drive C=%s; '
              'printf %%s "$?" > %s; printf %%s "$PWD" > %s; sleep 60' % (
                  q(start), q(ws.root), q(ws.path("rc")), q(ws.path("pwd"))))
    path = os.path.dirname(terminal_test.DIRPICK) + ":" + os.environ["PATH"]
    pane = Pane("bash --norc --noprofile -c %s" % q(script),
                env={"PATH": path})
    ws.panes.append(pane)
    screen = pane.wait_for(TREE_SHOWN)
    # Real names, in the order a file manager shows them (collated: the
    # panes' C.UTF-8 is the root locale's order, Latin, then Cyrillic,
    # then Han; ü among the u). A byte that is not UTF-8 shows as U+FFFD.
    assert tree_names(screen) == ["caf\ufffd", "Résumé", "2024", "start",
                                  "über", "Документы", "Мои документы",
                                  "下载"], screen
    pane.wait_for("Selected path is C:\\start")  # where dp was started
    pane.keys("Up", "Up")
    pane.wait_for("Selected path is C:\\Résumé")
    pane.keys("Enter")
    assert wait_for_file(ws.path("rc")) == b"0"
    got = wait_for_file(ws.path("pwd"))
    assert got == ws.path("Résumé").encode(), got


def case_start_folder_given_as_dir(ws):
    # dirpick DIR opens with DIR as the start folder: Esc prints the
    # caller's folder, Enter on DIR prints DIR. A relative DIR is taken
    # from the caller's folder.
    caller = ws.dir("caller")
    target = ws.dir("Документы/deep")
    ws.dir("other")
    drive = ["--drive", "C=" + ws.root]
    for words in ([target], ["../Документы/deep"],
                  ["/q+", "../Документы/./deep/"]):
        for key, expected in (("Escape", caller), ("Enter", target)):
            run = Run(ws, drive + words, start=caller, dos_names=False)
            screen = run.pane.wait_for(TREE_SHOWN)
            assert tree_names(screen) == ["caller", "other", "Документы",
                                          "deep"], screen
            # The highlight starts on DIR.
            assert "Selected path is C:\\Документы\\deep" in screen, screen
            run.pane.keys(key)
            rc, out = run.result()
            assert (rc, out) == (0, (expected + "\n").encode()), \
                (words, key, out)
            for used in ("rc", "stty.after"):
                os.remove(ws.path(used))


def case_unknown_dash_options_are_refused(ws):
    ws.dir("one")
    ws.dir("two")
    for args, message in [(["-v"], "unknown option -v"),
                          (["-x", ws.path("one")], "unknown option -x"),
                          ([ws.path("one"), ws.path("two")],
                           "more than one start folder")]:
        r = subprocess.run([terminal_test.DIRPICK] + args,
                           capture_output=True, text=True,
                           stdin=subprocess.DEVNULL)
        assert r.returncode == 2, (args, r.returncode)
        assert message in r.stderr and "--help" in r.stderr, (args, r.stderr)
        assert r.stdout == "", (args, r.stdout)


def case_joined_emoji_keep_every_row_true(ws):
    # A family of emoji joined by zero-width joiners is one glyph to a
    # terminal that joins them and six columns to wcwidth: shown as one
    # U+FFFD, every row ends where ncurses counts, and the strip after a
    # long cut path holds no stale text.
    for name in ("a" * 80 + "/sub", "bzwj\U0001F468\u200D\U0001F469\u200D"
                 "\U0001F467family/sub", "cplain/sub"):
        ws.dir(name)
    run = Run(ws, ["--drive", "C=" + ws.root], dos_names=False)
    run.pane.wait_for(TREE_SHOWN)
    strips = ["C:\\a", "C:\\a", "C:\\bzwj\ufffdfamily",
              "C:\\bzwj\ufffdfamily\\sub", "C:\\cplain", "C:\\cplain\\sub"]
    for strip in strips:
        run.pane.keys("Down")
        screen = run.pane.wait_for("Selected path is " + strip)
        row = [r for r in screen.splitlines() if "Selected path is" in r][0]
        if not strip.startswith("C:\\a"):
            assert row.strip("║ ") == "Selected path is " + strip, row
    rows = [r.rstrip() for r in screen.splitlines() if "── " in r]
    assert "── bzwj\ufffdfamily " in "".join(rows), rows
    assert len(set(len(r) for r in rows)) == 1, rows  # one right frame
    run.pane.keys("Enter")
    assert run.result() == (0, (ws.path("cplain/sub") + "\n").encode())


if __name__ == "__main__":
    run_cases(globals(), vars(terminal_test))
