"""dirpick in a real terminal (tmux): the screen it draws, the keys it
takes, the folder it prints, its exit code, and the terminal it leaves.

Usage: terminal_test.py DIRPICK CASE"""

import os
import re
import shlex
import signal
import subprocess
import sys

from tmux_pane import Pane, Workspace, run_cases, wait_for_file

DIRPICK = None

# Root passes over file permissions; without these capabilities it cannot.
AS_USER = ("setpriv --bounding-set -dac_override,-dac_read_search "
           if os.geteuid() == 0 else "")


class Run:
    """dirpick started in a fresh pane from start, its output kept. The
    cases read the PC's own screen (--dos-names) unless dos_names is
    False."""

    def __init__(self, ws, args, start=None, env=None, after="sleep 60",
                 height=30, width=100, dos_names=True):
        self.ws = ws
        q = shlex.quote
        if dos_names:
            args = ["--dos-names"] + list(args)
        out = ws.path("out")
        script = ("cd %s; stty -g > %s; %s%s %s > %s 2> %s; echo $? > %s; "
                  "stty -g > %s; %s" % (
                      q(start or ws.root), q(ws.path("stty.before")), AS_USER,
                      q(DIRPICK), " ".join(q(a) for a in args), q(out),
                      q(ws.path("err")), q(ws.path("rc")),
                      q(ws.path("stty.after")), after))
        self.pane = Pane("bash --norc --noprofile -c %s" % q(script), env=env,
                         height=height, width=width)
        ws.panes.append(self.pane)

    def result(self):
        rc = int(wait_for_file(self.ws.path("rc")))
        wait_for_file(self.ws.path("stty.after"))
        with open(self.ws.path("out"), "rb") as f:
            out = f.read()
        return rc, out

    def check_terminal_restored(self):
        with open(self.ws.path("stty.before")) as a, \
                open(self.ws.path("stty.after")) as b:
            assert a.read() == b.read(), "terminal modes not restored"
        assert self.pane.display("#{alternate_on}") == "0", \
            "still in the alternate screen"
        assert self.pane.display("#{cursor_flag}") == "1", "cursor hidden"


def tree_shown(run, strip):
    """The screen once the tree is up: the selected-path strip already
    shows while the tree is read, the key help only once it is drawn."""
    screen = run.pane.wait_for("Navigate tree using")
    assert strip in screen, (strip, screen)
    return screen


def drive_of(ws, relative):
    return ["--drive", "C=" + ws.dir(relative)]


def make_home(ws):
    ws.dir("My Documents/notes")
    ws.dir("zeta")
    ws.dir(".config/sub")
    ws.dir("locked/inside")
    os.chmod(ws.path("locked"), 0)
    ws.dir("loop")
    os.symlink("..", ws.path("loop/back"))
    ws.dir("a b c/deep")
    with open(ws.path("file.txt"), "w") as f:
        f.write("x")


def case_enter_picks_the_folder(ws):
    make_home(ws)
    run = Run(ws, drive_of(ws, ""))
    screen = tree_shown(run, "Selected path is C:\\")
    rows = [line.strip("║░ ") for line in screen.splitlines()]
    names = [r.split(" ")[-1] for r in rows if "── " in r]
    # loop/back, a link to its parent, is listed but not read.
    assert names == ["ABC~1", "DEEP", "LOCKED", "LOOP", "BACK", "MYDOCU~1",
                     "NOTES", "ZETA"], names
    for _ in range(6):
        run.pane.keys("Down")
    run.pane.wait_for("Selected path is C:\\MYDOCU~1")
    run.pane.keys("Enter")
    rc, out = run.result()
    assert rc == 0, rc
    assert out == (ws.path("My Documents") + "\n").encode(), out
    run.check_terminal_restored()


def case_colours_and_no_color(ws):
    ws.dir("one/two")
    run = Run(ws, drive_of(ws, ""))
    run.pane.wait_for("Selected path is")
    run.pane.keys("Down")
    screen = run.pane.wait_for("Selected path is C:\\ONE", colours=True)
    # Yellow on blue text; the selected name in blue on light grey (the
    # nearest of xterm-256color's fixed colours).
    assert "\x1b[38;5;227m\x1b[48;5;19m" in screen, screen
    assert "\x1b[38;5;19m\x1b[48;5;248mONE" in screen, screen
    run.pane.keys("Escape")
    assert run.result()[0] == 0

    mono = Run(ws, drive_of(ws, ""), env={"NO_COLOR": "1"})
    mono.pane.wait_for("Selected path is")
    mono.pane.keys("Down")
    screen = mono.pane.wait_for("Selected path is C:\\ONE", colours=True)
    assert "44m" not in screen and "38;5" not in screen, screen
    # The highlight as reverse video.
    assert re.search(r"\x1b\[[0-9;]*;7m(\x1b\[[0-9;]*m)*ONE", screen), screen
    mono.pane.keys("Escape")
    assert mono.result()[0] == 0

    forced = Run(ws, drive_of(ws, "") + ["--color=always"],
                 env={"NO_COLOR": "1"})
    assert "\x1b[48;5;19m" in forced.pane.wait_for("Selected path",
                                                   colours=True)
    forced.pane.keys("Escape")
    assert forced.result()[0] == 0


def case_esc_keeps_the_start_folder(ws):
    start = ws.dir("a b c/deep")
    ws.dir("other")
    run = Run(ws, drive_of(ws, ""), start=start)
    run.pane.wait_for("Selected path is")
    run.pane.keys("Down", "Down")
    run.pane.keys("Escape")
    rc, out = run.result()
    assert (rc, out) == (0, (start + "\n").encode()), (rc, out)
    run.check_terminal_restored()


def case_unreadable_folder_and_second_drive(ws):
    c = ws.dir("c")
    ws.dir("c/locked/hidden")
    ws.dir("c/open")
    os.chmod(ws.path("c/locked"), 0)
    ws.dir("d/data")
    run = Run(ws, ["--drive", "C=" + c, "--drive", "D=" + ws.path("d")],
              start=c)
    screen = tree_shown(run, "Selected path is")
    assert "LOCKED" in screen and "OPEN" in screen, screen
    assert "HIDDEN" not in screen, screen
    run.pane.keys("C-d")  # the second F10
    run.pane.wait_for("Type a letter from A - D or press Esc")
    run.pane.text("d")
    run.pane.wait_for("DATA")
    run.pane.keys("Down")
    run.pane.wait_for("Selected path is D:\\DATA")
    run.pane.keys("Enter")
    rc, out = run.result()
    assert (rc, out) == (0, (ws.path("d/data") + "\n").encode()), (rc, out)


def case_f10_then_esc_browses_again(ws):
    ws.dir("one")
    run = Run(ws, drive_of(ws, ""))
    run.pane.wait_for("Selected path is")
    run.pane.keys("F10")
    run.pane.wait_for("Type a letter from A - C or press Esc")
    run.pane.keys("Escape")
    run.pane.wait_for("Selected path is C:\\")
    run.pane.keys("Down", "Enter")
    assert run.result() == (0, (ws.path("one") + "\n").encode())


def case_esc_from_a_folder_no_drive_shows(ws):
    # A hidden folder and one too deep for a DOS path get a drive of their
    # own, rooted at themselves, and open there; one outside the drives
    # given opens on the first of them. Esc still leaves the caller where
    # it was.
    hidden = ws.dir(".config/sub")
    ws.dir(".config/sub/inner")
    outside = ws.dir("elsewhere")
    deep = ws.dir("disk/" + "/".join(["abcdefgh"] * 6))
    ws.dir(deep[len(ws.root) + 1:] + "/inner")
    for start, args, shown in ((hidden, drive_of(ws, ""), "D:\\"),
                               (outside, drive_of(ws, "disk"), "C:\\"),
                               (deep, drive_of(ws, "disk"), "D:\\")):
        run = Run(ws, args, start=start)
        run.pane.wait_for("Selected path is " + shown)
        run.pane.wait_for("INNER" if shown == "D:\\" else "ABCDEFGH")
        run.pane.keys("Escape")
        rc, out = run.result()
        assert (rc, out) == (0, (start + "\n").encode()), (rc, out)
        for used in ("rc", "stty.after"):
            os.remove(ws.path(used))


def case_folder_removed_before_enter(ws):
    ws.dir("one")
    ws.dir("two")
    start = ws.root
    run = Run(ws, drive_of(ws, ""), start=start)
    run.pane.wait_for("Selected path is C:\\")
    run.pane.keys("Down")
    run.pane.wait_for("Selected path is C:\\ONE")
    os.rmdir(ws.path("one"))
    run.pane.keys("Enter")
    rc, out = run.result()
    assert (rc, out) == (1, (start + "\n").encode()), (rc, out)
    run.check_terminal_restored()


def case_ctrl_c_is_the_break_key(ws):
    start = ws.dir("x")
    run = Run(ws, drive_of(ws, ""), start=start)
    run.pane.wait_for("Selected path is")
    run.pane.keys("Down", "C-c")
    rc, out = run.result()
    assert (rc, out) == (255, (start + "\n").encode()), (rc, out)
    run.check_terminal_restored()


def fresh(ws):
    """No file of an earlier run in the workspace is taken for this one's."""
    for used in ("rc", "out", "err", "stty.before", "stty.after"):
        if os.path.exists(ws.path(used)):
            os.remove(ws.path(used))


def dirpick_pid(run):
    child = []
    run.pane.wait_until(lambda: child.extend(subprocess.run(
        ["pgrep", "-P", str(run.pane.pane_pid())], capture_output=True,
        text=True).stdout.split()) or child, "dirpick's process")
    assert len(child) == 1, child
    return int(child[0])


# Every signal whose default action ends a process: the terminal is given
# back, then dirpick ends with 128 + the signal and prints nothing. A crash
# (SIGABRT, SIGSEGV) ends by the signal itself, after giving it back.
ENDING = [signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1,
          signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF,
          signal.SIGXCPU, signal.SIGXFSZ, signal.SIGPWR, signal.SIGPIPE,
          signal.SIGRTMIN]
CRASHES = [signal.SIGABRT, signal.SIGSEGV]


def case_every_ending_signal_gives_the_terminal_back(ws):
    ws.dir("x")
    for sig in ENDING + CRASHES:
        fresh(ws)
        run = Run(ws, drive_of(ws, ""))
        run.pane.wait_for("Selected path is")
        assert run.pane.display("#{mouse_any_flag}") == "1", "no mouse"
        os.kill(dirpick_pid(run), sig)
        rc, out = run.result()
        # Under AddressSanitizer a fault ends with its report's status, 1.
        statuses = (128 + sig, 1) if sig == signal.SIGSEGV else (128 + sig,)
        assert rc in statuses and out == b"", (sig, rc, out)
        run.check_terminal_restored()
        assert run.pane.display("#{mouse_any_flag}") == "0", (sig, "mouse")


def case_a_signal_while_the_tree_is_read_gives_the_terminal_back(ws):
    for a in range(30):
        for b in range(30):
            for c in range(12):
                os.makedirs(ws.path("big/a%02d/b%02d/c%02d" % (a, b, c)))
    for sig in (signal.SIGTERM, signal.SIGUSR1, signal.SIGABRT):
        fresh(ws)
        run = Run(ws, drive_of(ws, "big"))
        run.pane.wait_for("Reading Directory Structure")
        os.kill(dirpick_pid(run), sig)
        rc, out = run.result()
        assert (rc, out) == (128 + sig, b""), (sig, rc, out)
        run.check_terminal_restored()


def case_too_small_then_big_enough(ws):
    ws.dir("one")
    run = Run(ws, drive_of(ws, ""))
    run.pane.wait_for("Selected path is")
    run.pane.keys("Down")
    run.pane.wait_for("Selected path is C:\\ONE")
    run.pane.resize(70, 20)
    run.pane.wait_for("make the window at least 80×24")
    run.pane.keys("Up")  # not taken while nothing can be seen
    run.pane.resize(100, 30)
    run.pane.wait_for("Selected path is C:\\ONE")
    run.pane.keys("Enter")
    assert run.result() == (0, (ws.path("one") + "\n").encode())


def case_ctrl_z_suspends_and_resumes(ws):
    ws.dir("one")
    q = shlex.quote
    pane = Pane("bash --norc --noprofile -i")
    ws.panes.append(pane)
    pane.wait_for("bash-")
    pane.text("cd %s; %s --drive C=%s > %s" % (
        q(ws.root), q(DIRPICK), q(ws.root), q(ws.path("out"))))
    pane.keys("Enter")
    pane.wait_for("Selected path is")
    pane.keys("C-z")
    pane.wait_for("Stopped")
    pane.text("fg")
    pane.keys("Enter")
    pane.wait_for("Selected path is")
    pane.keys("Down")
    pane.wait_for("Selected path is C:\\one")  # its real name
    pane.keys("Enter")
    pane.wait_until(lambda: pane.display("#{alternate_on}") == "0",
                    "the shell's screen")
    pane.text("echo $? > %s" % q(ws.path("rc")))
    pane.keys("Enter")
    assert wait_for_file(ws.path("rc")) == b"0\n"
    with open(ws.path("out"), "rb") as f:
        assert f.read() == (ws.path("one") + "\n").encode()


def case_bad_command_line_touches_nothing(ws):
    for args, message in [(["--nope"], "unknown option --nope"),
                          (["--drive", "C=" + ws.path("missing")],
                           "No such file or directory"),
                          (["--adapter", "hgc"], "not mda, cga, ega or vga"),
                          (["--color=sometimes"], "auto, always or never")]:
        r = subprocess.run([DIRPICK] + args, capture_output=True, text=True,
                           stdin=subprocess.DEVNULL)
        assert r.returncode == 2, (args, r.returncode)
        assert message in r.stderr, (args, r.stderr)
        assert r.stdout == "", (args, r.stdout)


def case_home_with_a_built_repository_opens_on_its_tree(ws):
    # A git work tree with a CMake build inside it (ignored), and folders
    # too deep for a DOS path elsewhere: the tree opens, no notice.
    proj = ws.dir("src/proj")
    ws.dir("src/proj/lib")
    subprocess.run(["git", "init", "-q", proj], check=True)
    with open(os.path.join(proj, ".gitignore"), "w") as f:
        f.write("build/\n")
    with open(os.path.join(proj, "CMakeLists.txt"), "w") as f:
        f.write("cmake_minimum_required(VERSION 3.20)\nproject(p NONE)\n")
    subprocess.run(["cmake", "-S", proj, "-B", os.path.join(proj, "build")],
                   check=True, capture_output=True)
    ws.dir("src/proj/build/CMakeFiles/" + "/".join(["generate"] * 6))
    ws.dir("zdeep/" + "/".join(["abcdefgh"] * 7))
    for args, build_read in (([], False), (["--no-ignore"], True)):
        run = Run(ws, drive_of(ws, "") + args)
        screen = tree_shown(run, "Selected path is C:\\")
        assert "Sorry" not in screen, screen
        for name in ("SRC", "PROJ", "BUILD"):
            assert name in screen, (name, screen)
        assert build_read or "LIB" in screen, screen
        assert ("CMAKEF~1" in screen) == build_read, screen
        # The row below the PC screen counts what was too deep to show,
        # every folder of it: two of zdeep's chain, three of generate's.
        left_out = "5 folders" if build_read else "2 folders"
        run.pane.wait_for(left_out + " too deep for DOS left out")
        run.pane.keys("Escape")
        rc, out = run.result()
        assert (rc, out) == (0, (ws.root + "\n").encode()), (rc, out)
        for used in ("rc", "stty.after"):
            os.remove(ws.path(used))


def case_no_spare_row_tells_in_the_title(ws):
    # A terminal with no row below the PC screen: the count goes to the
    # title, and the title is given back at the end.
    ws.dir("top/" + "/".join(["abcdefgh"] * 6))
    run = Run(ws, drive_of(ws, ""), height=24)
    run.pane.wait_for("Selected path is C:\\")
    run.pane.wait_until(
        lambda: "1 folder too deep for DOS left out"
        in run.pane.display("#{pane_title}"), "the title")
    run.pane.keys("Escape")
    rc, out = run.result()
    assert (rc, out) == (0, (ws.root + "\n").encode()), (rc, out)
    run.pane.wait_until(
        lambda: "too deep" not in run.pane.display("#{pane_title}"),
        "the title given back")


if __name__ == "__main__":
    run_cases(globals())
