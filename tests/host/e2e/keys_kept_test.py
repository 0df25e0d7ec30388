"""Every key typed goes to dirpick, in the order typed, and none to the
shell: keys typed before dirpick has the terminal, during a scan and
during a reread count exactly as if typed once the screen came (End,
PgDn, letters, -> and . too), and Ctrl-Z typed in a burst after other
keys keeps them for dirpick, leaves nothing for the shell and redraws the
whole screen on fg.

Usage: keys_kept_test.py DIRPICK CASE"""

import os
import shlex
import time

from tmux_pane import Pane, run_cases, wait_for_file

DIRPICK = None
READING = "Reading Directory Structure"
TREE_SHOWN = "Navigate tree using"
q = shlex.quote


class Run:
    """dirpick started in a fresh pane by bash after `before`, with its
    output, exit status and the terminal modes around it kept."""

    def __init__(self, ws, args, before=""):
        self.ws = ws
        for used in ("rc", "out", "stty.after"):
            if os.path.exists(ws.path(used)):
                os.remove(ws.path(used))
        script = ("cd %s; stty -g > %s; %s %s --dos-names %s > %s; "
                  "echo $? > %s; stty -g > %s; sleep 60" % (
                      q(ws.root), q(ws.path("stty.before")), before,
                      q(DIRPICK), " ".join(q(a) for a in args),
                      q(ws.path("out")), q(ws.path("rc")),
                      q(ws.path("stty.after"))))
        self.pane = Pane("bash --norc --noprofile -c %s" % q(script))
        ws.panes.append(self.pane)

    def picked(self):
        """The exit status and the folder printed, once dirpick ended
        with the terminal's modes as they were."""
        rc = int(wait_for_file(self.ws.path("rc"), timeout=60))
        wait_for_file(self.ws.path("stty.after"))
        with open(self.ws.path("stty.before")) as a, \
                open(self.ws.path("stty.after")) as b:
            assert a.read() == b.read(), "terminal modes not restored"
        with open(self.ws.path("out"), "rb") as f:
            return rc, f.read().decode().rstrip("\n")


def small_tree(ws):
    for path in ("small/alpha/one", "small/beta", "small/gamma/two/three"):
        ws.dir(path)
    return ws.path("small")


# Keys typed in one burst before dirpick has taken the terminal (it starts
# after a moment), and the folder they pick in the small tree: alpha/one,
# beta, gamma/two/three.
BEFORE_THE_SCREEN = [
    (["End", "Enter"], "gamma/two/three"),
    (["b", "e", "Enter"], "beta"),
    (["g", "Down", "Enter"], "gamma/two"),
    (["NPage", "Up", "Enter"], "gamma/two"),
    (["Down", "Right", "Enter"], "alpha/one"),
    (["Down", "Down", "Up", "Enter"], "alpha"),
]


def case_keys_typed_before_the_screen_came(ws):
    small = small_tree(ws)
    for keys, folder in BEFORE_THE_SCREEN:
        run = Run(ws, ["--drive", "C=" + small], before="sleep 0.3;")
        run.pane.keys(*keys)
        rc, out = run.picked()
        assert (rc, out) == (0, os.path.join(small, folder)), (keys, rc, out)


def case_keys_typed_during_a_scan(ws):
    # Down, -> (the folder opened as a drive, its first subfolder
    # highlighted), Down and Enter, typed while the tree is read.
    # 10,000 folders: the scan takes long enough for keys typed after the
    # reading message to come during it.
    wide = ws.wide_tree("wide", (20, 20, 25))
    run = Run(ws, ["--drive", "C=" + wide])
    run.pane.wait_for(READING)
    run.pane.keys("Down", "Right", "Down", "Enter")
    assert run.picked() == (0, os.path.join(wide, "a00/b00/c00"))


def case_two_dots_typed_together_show_and_hide_again(ws):
    # The second . comes while the first one's reread reads the drive (the
    # keys typed are taken there at most every 100 ms: that much time
    # passes after the first scan first): dot-folders shown, then hidden
    # again, so End goes to gamma/two/three, not to .z/inside, the last
    # when shown.
    small = small_tree(ws)
    ws.dir("small/.z/inside")
    for dots, picked in ((["."], ".z/inside"), ([".", "."], "gamma/two/three")):
        run = Run(ws, ["--drive", "C=" + small])
        run.pane.wait_for(TREE_SHOWN)
        time.sleep(0.2)
        run.pane.keys(*dots, "End", "Enter")
        assert run.picked() == (0, os.path.join(small, picked)), dots


def case_keys_before_ctrl_z_stay_with_dirpick(ws):
    # Down Down Ctrl-Z in one burst, twice: the Downs move the highlight,
    # bash gets none of them, and after fg the whole screen is drawn again
    # (the key help too, which no Down draws). The shell's next line is
    # whole afterwards.
    small = small_tree(ws)
    pane = Pane("bash --norc --noprofile -i")
    ws.panes.append(pane)
    pane.wait_for("bash-")
    pane.text("cd %s; %s --dos-names --drive C=%s > %s" % (
        q(ws.root), q(DIRPICK), q(small), q(ws.path("out"))))
    pane.keys("Enter")
    pane.wait_for(TREE_SHOWN)
    for stopped, strip in ((1, "C:\\ALPHA\\ONE"), (2, "C:\\GAMMA")):
        pane.keys("Down", "Down", "C-z")
        pane.wait_until(lambda: pane.screen().count("Stopped") == stopped,
                        "dirpick stopped")
        assert "[B" not in pane.screen(), pane.screen()
        pane.text("fg")
        pane.keys("Enter")
        screen = pane.wait_for("Selected path is " + strip + " ")
        pane.wait_for(TREE_SHOWN)
    assert "C:\\GAMMA" in screen
    pane.keys("Enter")
    pane.wait_until(lambda: pane.display("#{alternate_on}") == "0",
                    "the shell's screen")
    pane.text("echo $? > %s" % q(ws.path("rc")))
    pane.keys("Enter")
    assert wait_for_file(ws.path("rc")) == b"0\n"
    screen = pane.screen()
    assert "command not found" not in screen, screen
    with open(ws.path("out"), "rb") as f:
        assert f.read() == (os.path.join(small, "gamma") + "\n").encode()


if __name__ == "__main__":
    run_cases(globals())
