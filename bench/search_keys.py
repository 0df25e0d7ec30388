#!/usr/bin/env python3
"""Key presses to reach a folder with dirpick, counted by sending them:
the tasks of a home like a real user's (tests/host/e2e/home_fixture.py,
1,447 folders) and /usr, each run in a real bash in tmux through the shell
function (`dp` and Enter, three keys, included), the shell's folder
checked after each run.

    bench/search_keys.py DIRPICK [--usr /usr]

For each way a task can be done (the search line with some words a user
would type, or type-to-find), the script types the words one character
at a time, reads the chosen match from the row below the PC screen, and
stops at the first character that puts the task's folder first; that
count of keys is then confirmed by a run that sends exactly those keys
and checks where the shell stands. It prints the table of the fewest
keys per task. Not a test: it makes a home under a temporary folder.
"""
import argparse
import os
import shlex
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "host", "e2e"))
from home_fixture import make_home  # noqa: E402
from tmux_pane import Pane, wait_for_file  # noqa: E402

LAUNCH = ["d", "p", "Enter"]
WIDTH, HEIGHT = 250, 50  # no path is cut on the screen


class Shell:
    """An interactive bash with dp defined, in start, HOME the home."""

    def __init__(self, dirpick, home, start, scratch):
        self.done = os.path.join(scratch, "pwd.%d" % time.monotonic_ns())
        path = os.path.dirname(os.path.abspath(dirpick)) + ":" + \
            os.environ["PATH"]
        rc = os.path.join(scratch, "bashrc")
        with open(rc, "w") as f:
            f.write('eval "$(dirpick --init bash)"\nPS1="$ "\n')
        self.pane = Pane("cd %s && HOME=%s bash --rcfile %s -i" % (
            shlex.quote(start), shlex.quote(home), shlex.quote(rc)),
            width=WIDTH, height=HEIGHT, env={"PATH": path})
        self.pane.wait_for("$")

    def send(self, keys):
        for key in keys:
            if key in ("Enter", "Escape", "Tab", "BSpace", "Down", "Up"):
                self.pane.keys(key)
            else:
                self.pane.text(key)
            time.sleep(0.15)

    def where(self):
        """The shell's folder once dirpick has ended."""
        self.pane.wait_until(
            lambda: self.pane.display("#{alternate_on}") == "0", "the shell")
        self.pane.text("pwd > %s" % shlex.quote(self.done))
        self.pane.keys("Enter")
        return wait_for_file(self.done, timeout=30).decode().strip()

    def close(self):
        self.pane.close()


def launch(shell, before):
    """dp and Enter, then the keys before (a dot reads the drive again)."""
    shell.send(LAUNCH)
    shell.pane.wait_for("Navigate tree using", timeout=60)
    if before:
        shell.send(before)
        time.sleep(1.0)  # a drive read again
        shell.pane.wait_for("Navigate tree using", timeout=60)


def count(dirpick, home, start, scratch, before, words, target):
    """The fewest keys (launch and Enter included) that leave the shell
    in target this way and the characters typed, or None; confirmed by a
    run of exactly those keys."""
    shell = Shell(dirpick, home, start, scratch)
    try:
        launch(shell, before)
        typed = None
        for n in range(1, len(words) + 1):
            shell.send([words[n - 1]])
            time.sleep(0.3)
            last = shell.pane.screen().rstrip("\n").split("\n")[-1]
            if last.split("  ")[0].strip() == target:
                typed = words[:n]
                break
        shell.send(["Escape", "Escape", "Escape"])
    finally:
        shell.close()
    if typed is None:
        return None
    keys = LAUNCH + before + list(typed) + ["Enter"]
    shell = Shell(dirpick, home, start, scratch)
    try:
        shell.send(keys)
        got = shell.where()
    finally:
        shell.close()
    return (len(keys), "".join(typed)) if got == target else None


def tasks(places, usr):
    home = places["home"]
    return [
        ("~ to work/clients/acme-portal", home, places["acme"],
         [([], "/acme-portal"), ([], "/acmep"), ([], "/acp"),
          ([], "/portal"), ([], "/acme portal")]),
        ("the deepest Java package folder", home, places["java"],
         [([], "/util"), ([], "/impl util"), ([], "/internal/util")]),
        ("the Russian folder by part of its name", home, places["russian"],
         [([], "/отчёты"), ([], "/за год")]),
        ("~/.config/nvim", home, places["nvim"],
         [(["."], "/nvim"), (["."], "nv")]),
        ("from /usr to /usr/share/doc", usr, os.path.join(usr, "share/doc"),
         [([], "/doc"), ([], "/share doc"), ([], "/sharedoc")]),
    ]


def leave(dirpick, home, scratch):
    shell = Shell(dirpick, home, home, scratch)
    try:
        shell.send(LAUNCH)
        shell.pane.wait_for("Navigate tree using", timeout=60)
        shell.send(["Escape"])
        return 4 if shell.where() == home else None
    finally:
        shell.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dirpick")
    parser.add_argument("--usr", default="/usr")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="dirpick-keys-") as scratch:
        places = make_home(os.path.join(scratch, "fixture"))
        print("| task | dirpick | way |")
        print("|---|---|---|")
        for name, start, target, ways in tasks(places, args.usr):
            best = None
            for before, words in ways:
                found = count(args.dirpick, places["home"], start, scratch,
                              before, list(words), target)
                print("  %s: %s %s -> %s" % (name, " ".join(before), words,
                                             found), file=sys.stderr)
                if found and (best is None or found[0] < best[0]):
                    best = (found[0], "`dp` Enter %s`%s` Enter" % (
                        "".join("`%s` " % b for b in before), found[1]))
            print("| %s | %s | %s |" % (name, best[0] if best else "fails",
                                        best[1] if best else ""))
        print("| leave without a cd | %s | dp Enter Esc |"
              % leave(args.dirpick, places["home"], scratch))


if __name__ == "__main__":
    main()
