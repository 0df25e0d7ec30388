"""What dirpick leaves for its shell, under attack: the folder on standard
output (exactly the one picked, or the one the shell is in, or nothing
with a non-zero exit), its descriptors, no key ever reaching the shell,
every screen can be left, and exit status 2 for every failure to start.

Usage: result_test.py DIRPICK CASE"""

import os
import shlex
import subprocess
import sys
import time

from tmux_pane import Pane, Workspace, run_cases, wait_for_file

DIRPICK = None
READING = "Reading Directory Structure"
q = shlex.quote


class Run:
    """dirpick started from a fresh pane's bash: `before` runs first in the
    start folder, `redirect` replaces the usual "> out 2> err"."""

    def __init__(self, ws, args, start=None, before="", redirect=None,
                 env=None, size=(100, 30)):
        self.ws = ws
        for used in ("rc", "out", "err"):
            if os.path.exists(ws.path(used)):
                os.remove(ws.path(used))
        if redirect is None:
            redirect = "> %s 2> %s" % (q(ws.path("out")), q(ws.path("err")))
        script = "cd %s; %s %s %s %s; echo $? > %s; sleep 60" % (
            q(start or ws.root), before, q(DIRPICK),
            " ".join(q(a) for a in args), redirect, q(ws.path("rc")))
        self.pane = Pane("bash --norc --noprofile -c %s" % q(script), env=env,
                         width=size[0], height=size[1])
        ws.panes.append(self.pane)

    def rc(self, timeout=20.0):
        deadline = time.monotonic() + timeout
        while True:
            text = wait_for_file(self.ws.path("rc"), timeout)
            if text.endswith(b"\n"):
                return int(text)
            if time.monotonic() > deadline:
                raise AssertionError("no exit status: %r" % text)
            time.sleep(0.05)

    def result(self):
        rc = self.rc()
        return rc, read(self.ws.path("out")), read(self.ws.path("err"))

    def dirpick_pid(self):
        found = []
        self.pane.wait_until(lambda: found.extend(children(
            self.pane.pane_pid())) or found, "dirpick's process")
        return found[0]


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def children(pid):
    out = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True,
                         text=True).stdout.split()
    return [int(p) for p in out]


def drive(path):
    return ["--drive", "C=" + path]


# ---- The folder on standard output ----------------------------------------

def case_esc_where_the_working_folder_cannot_be_read(ws):
    # Removed while the shell stands in it: nothing to print, so nothing is
    # printed, and the exit status says so. Deeper than PATH_MAX: the
    # folder is still named, byte for byte.
    disk = ws.dir("disk")
    ws.dir("disk/one")
    run = Run(ws, drive(disk), start=ws.dir("gone"),
              before="rmdir %s;" % q(ws.path("gone")))
    run.pane.wait_for("Selected path is C:\\")
    run.pane.keys("Escape")
    rc, out, err = run.result()
    assert (rc, out) == (1, b""), (rc, out, err)
    assert b"gone" in err or b"cannot be named" in err, err

    steps = ["d" * 200] * (4200 // 200)
    deep = os.path.join(ws.root, *steps)  # longer than PATH_MAX (4096)
    make_deep(ws.root, steps)
    try:
        run = Run(ws, drive(disk), start=ws.root,
                  before="".join("cd %s;" % step for step in steps))
        run.pane.wait_for("Selected path is C:\\")
        run.pane.keys("Escape")
        rc, out, err = run.result()
        assert (rc, out) == (0, (deep + "\n").encode()), (rc, out[:80], err)
    finally:
        remove_deep(ws.root, steps)


def make_deep(top, steps):
    """Folders too deep to name by a path: made one step at a time."""
    fd = os.open(top, os.O_RDONLY)
    for step in steps:
        os.mkdir(step, dir_fd=fd)
        inner = os.open(step, os.O_RDONLY, dir_fd=fd)
        os.close(fd)
        fd = inner
    os.close(fd)


def remove_deep(top, steps):
    fds = [os.open(top, os.O_RDONLY)]
    for step in steps[:-1]:
        fds.append(os.open(step, os.O_RDONLY, dir_fd=fds[-1]))
    for step in reversed(steps):
        os.rmdir(step, dir_fd=fds[-1])
        os.close(fds.pop())


def case_enter_on_a_root_that_is_not_the_working_folder(ws):
    # Started outside the only drive's folder, the tree starts at C:\;
    # Enter there picks C:\, not the folder the shell is in.
    disk = ws.dir("disk")
    ws.dir("disk/one")
    run = Run(ws, drive(disk), start=ws.dir("elsewhere"))
    run.pane.wait_for("Selected path is C:\\")
    run.pane.keys("Enter")
    rc, out, err = run.result()
    assert (rc, out) == (0, (disk + "\n").encode()), (rc, out, err)


def case_drive_folder_renamed_during_the_scan(ws):
    # The shell stays in its folder, which now has another name: Esc
    # prints that name, never the old one, which names nothing.
    big = ws.wide_tree("big")
    start = os.path.join(big, "a01", "b02")
    run = Run(ws, drive(big), start=start)
    run.pane.wait_for(READING)
    os.rename(big, ws.path("big2"))
    run.pane.wait_until(lambda: READING not in run.pane.screen(),
                        "the end of the scan", timeout=60)
    run.pane.keys("Escape")
    rc, out, err = run.result()
    moved = os.path.join(ws.path("big2"), "a01", "b02")
    assert (rc, out) == (0, (moved + "\n").encode()), (rc, out, err)


def case_closed_or_full_standard_output(ws):
    ws.dir("one")
    # Closed: there is nowhere to print the folder, so nothing starts;
    # in particular the path never lands on the terminal.
    run = Run(ws, drive(ws.root), redirect=">&- 2> %s" % q(ws.path("err")))
    rc, _, err = run.result()
    assert rc == 2, (rc, err)
    assert b"standard output" in err, err
    assert ws.root not in run.pane.screen(), run.pane.screen()
    # Full: the write fails, and that is an error, not a success.
    run = Run(ws, drive(ws.root),
              redirect="> /dev/full 2> %s" % q(ws.path("err")))
    run.pane.wait_for("Selected path is C:\\")
    run.pane.keys("Down", "Enter")
    rc, _, err = run.result()
    assert rc == 1, (rc, err)
    assert b"No space left on device" in err, err


def case_closed_descriptors_are_not_the_terminal(ws):
    # With 0 and 2 closed, the terminal must not become them: they are
    # /dev/null while dirpick runs, and the result is still exact.
    one = ws.dir("one")
    run = Run(ws, drive(ws.root),
              redirect="<&- 2>&- > %s" % q(ws.path("out")))
    run.pane.wait_for("Selected path is C:\\")
    pid = run.dirpick_pid()
    for fd in (0, 2):
        assert os.readlink("/proc/%d/fd/%d" % (pid, fd)) == "/dev/null", fd
    run.pane.keys("Down", "Enter")
    rc, out, _ = run.result()
    assert (rc, out) == (0, (one + "\n").encode()), (rc, out)


# ---- No key for the shell -----------------------------------------------

def interactive(ws, shell):
    """An interactive shell with a history of its own, in a pane."""
    rc = ws.dir("shellrc")
    with open(os.path.join(rc, "bashrc"), "w") as f:
        f.write("PS1='ready$ '\n")
    with open(os.path.join(rc, ".zshrc"), "w") as f:
        f.write("PROMPT='ready$ '\n")
    env = {"HISTFILE": ws.path("history"), "ZDOTDIR": rc}
    command = {"bash": "bash --noprofile --rcfile %s -i"
                       % q(os.path.join(rc, "bashrc")),
               "zsh": "zsh -d -i"}[shell]
    pane = Pane(command, env=env)
    ws.panes.append(pane)
    pane.wait_for("ready$")
    return pane


def type_line(pane, text):
    pane.text(text)
    pane.keys("Enter")


def case_keys_typed_during_the_scan_stay_with_dirpick(ws):
    # Keys typed while the tree is read are dirpick's typeahead: Down Enter
    # picks the first folder, and the Up Up Up Enter left over never
    # reaches bash, where it would run an old command again. Before a
    # notice the first typed key ends it, and the rest are dropped too.
    # Big enough that even an optimised build is still reading when the
    # keys arrive.
    fan = (40, 40, 25)
    big = ws.wide_tree("big", fan)
    long_path = ws.dir("long/" + "/".join(["abcdefgh"] * 7))
    ws.wide_tree("long/many", fan)
    marker = ws.path("marker")
    for tree, picked in ((big, os.path.join(big, "a00")),
                         (ws.path("long"), None)):
        pane = interactive(ws, "bash")
        type_line(pane, "echo once >> %s" % q(marker))
        wait_for_file(marker)
        type_line(pane, "%s --drive C=%s > %s; echo $? > %s" % (
            q(DIRPICK), q(tree), q(ws.path("out")), q(ws.path("rc"))))
        pane.wait_for(READING)
        pane.keys("Down", "Enter", "Up", "Up", "Up", "Enter")
        rc = int(wait_for_file(ws.path("rc"), timeout=60))
        assert rc == 0, rc
        if picked:
            assert read(ws.path("out")) == (picked + "\n").encode()
        type_line(pane, "echo done > %s" % q(ws.path("done")))
        assert wait_for_file(ws.path("done")) == b"done\n"
        assert read(marker) == b"once\n", read(marker)
        for used in ("marker", "rc", "done", "out"):
            os.remove(ws.path(used))
    assert long_path


def case_input_left_unread_at_the_end_is_dropped(ws):
    # Enter and a command for the shell typed at once: dirpick reads the
    # Enter, and what it leaves unread goes with it, not to bash.
    ws.dir("tree/one")
    leaked = ws.path("leaked")
    pane = interactive(ws, "bash")
    type_line(pane, "%s --drive C=%s > /dev/null" % (q(DIRPICK),
                                                      q(ws.path("tree"))))
    pane.wait_for("Navigate tree using")
    pane.text("\r" + "echo leaked > %s\r" % q(leaked))
    pane.wait_until(lambda: pane.display("#{alternate_on}") == "0",
                    "the shell's screen")
    type_line(pane, "echo done > %s" % q(ws.path("done")))
    assert wait_for_file(ws.path("done")) == b"done\n"
    assert not os.path.exists(leaked), "unread input reached the shell"


def case_the_key_that_ends_a_notice_is_taken(ws):
    # Ctrl-D would end the shell, Esc would eat the next letter.
    empty = ws.dir("empty")
    for shell in ("bash", "zsh"):
        for key in ("C-d", "Escape"):
            pane = interactive(ws, shell)
            type_line(pane, "%s --drive C=%s > /dev/null" % (
                q(DIRPICK), q(empty)))
            pane.wait_for("There are no sub-directories on C:")
            pane.keys(key)
            pane.wait_until(lambda: pane.display("#{alternate_on}") == "0",
                            "the shell's screen")
            time.sleep(0.2)
            type_line(pane, "echo hi > %s" % q(ws.path("hi")))
            assert wait_for_file(ws.path("hi")) == b"hi\n", (shell, key)
            assert not pane.dead(), (shell, key)
            os.remove(ws.path("hi"))


# ---- Every screen can be left ---------------------------------------------

def case_the_too_small_screen_can_be_left(ws):
    one = ws.dir("one")
    for key, status in (("Escape", 0), ("C-d", 0), ("F10", 0),
                        ("C-c", 255)):
        run = Run(ws, drive(ws.root), start=one)
        run.pane.wait_for("Selected path is C:\\")
        run.pane.resize(60, 15)
        run.pane.wait_for("make the window at least")
        run.pane.keys(key)
        rc, out, err = run.result()
        assert (rc, out) == (status, (one + "\n").encode()), (key, rc, out,
                                                              err)
    # Keys typed there are dropped, not acted on later; q is one of them.
    run = Run(ws, drive(ws.root))
    run.pane.wait_for("Selected path is C:\\")
    run.pane.resize(60, 15)
    run.pane.wait_for("make the window at least")
    run.pane.keys("Down", "q", "Enter")
    run.pane.resize(100, 30)
    run.pane.wait_for("Selected path is C:\\")
    run.pane.keys("Enter")
    rc, out, _ = run.result()
    assert (rc, out) == (0, (ws.root + "\n").encode()), (rc, out)


# ---- Exit status 2 for every failure to start ------------------------------

def case_every_failure_to_start_is_status_2(ws):
    # No terminal at all: a new session has none to open.
    r = subprocess.run([DIRPICK] + drive(ws.root), capture_output=True,
                       stdin=subprocess.DEVNULL, start_new_session=True)
    assert r.returncode == 2, (r.returncode, r.stderr)
    assert b"/dev/tty" in r.stderr and r.stdout == b"", r
    # A terminal type ncurses does not know, or one that cannot place the
    # cursor.
    for term in ("no-such-terminal", "dumb"):
        run = Run(ws, drive(ws.root), before="export TERM=%s;" % term)
        rc, out, err = run.result()
        assert (rc, out) == (2, b""), (term, rc, out, err)
        assert term.encode() in err, (term, err)


if __name__ == "__main__":
    run_cases(globals())
