"""dirpick beside file systems that stop answering: real FUSE mounts
(fuse_tree.py) that are dead, slow, or come back, each in a private mount
namespace of the test's own (unshare -m), so nothing else on the machine
sees them. Every case checks that the terminal is given back.

A process waiting on a dead FUSE file system cannot be killed; only the
file system's daemon ending frees it. So every mount's daemon dies with
the test (by its PID at the end, and by the kernel if the test itself is
killed), and each case ends by checking that no dirpick is left behind.

Usage: mounts_test.py DIRPICK CASE. Needs root (mounts), /dev/fuse, and
Debian's python3-fusepy; exits 77 (skipped) where they are missing."""

import ctypes
import os
import shlex
import signal
import subprocess
import sys
import time

from tmux_pane import Pane, Workspace, run_cases, wait_for_file

DIRPICK = None
HERE = os.path.dirname(os.path.abspath(__file__))
FUSE_PYTHON = "/usr/bin/python3"  # Debian's, which has fusepy
SKIPPED = 77
# Times measured in a case, printed at its end (the note's before and
# after); they are never what a case asserts.
TIMES = []


def usable():
    """Why the cases cannot run here, or None."""
    if os.geteuid() != 0:
        return "not root: cannot mount"
    if not os.path.exists("/dev/fuse"):
        return "no /dev/fuse"
    if subprocess.run([FUSE_PYTHON, "-c", "import fusepy"],
                      capture_output=True).returncode != 0:
        return FUSE_PYTHON + " has no fusepy (python3-fusepy)"
    return None


def in_private_namespace():
    """Runs this script again in a mount namespace of its own, unless it
    is there already; every mount of the test lives and dies in it."""
    if os.environ.get("DIRPICK_TEST_MOUNT_NS") == "1" or "--list" in sys.argv:
        return
    why = usable()
    if why:
        print("skipped:", why)
        sys.exit(SKIPPED)
    env = dict(os.environ, DIRPICK_TEST_MOUNT_NS="1")
    command = ["unshare", "--mount", "--propagation", "private",
               sys.executable] + sys.argv
    sys.exit(subprocess.run(command, env=env).returncode)


def die_with_parent():
    """In a child: the kernel kills it when the test ends, however."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # DEATHSIG


def mounted(point):
    with open("/proc/self/mountinfo") as f:
        return any(line.split()[4] == point for line in f)


class FuseTree:
    """fuse_tree.py mounted on point with the folders given."""

    def __init__(self, ws, point, folders, state="ok"):
        os.makedirs(point, exist_ok=True)
        self.point = point
        self.control = point.rstrip("/") + ".control"
        self.set(state)
        self.daemon = subprocess.Popen(
            [FUSE_PYTHON, os.path.join(HERE, "fuse_tree.py"), point,
             self.control] + list(folders),
            preexec_fn=die_with_parent, stdout=subprocess.DEVNULL,
            stderr=open(point.rstrip("/") + ".log", "w"))
        ws.mounts.append(self)
        deadline = time.monotonic() + 20
        while not mounted(point):
            assert self.daemon.poll() is None, "fuse_tree.py ended"
            assert time.monotonic() < deadline, "not mounted: " + point
            time.sleep(0.05)

    def set(self, state):
        """"ok", "dead" or "slow MS"."""
        with open(self.control + ".new", "w") as f:
            f.write(state)
        os.replace(self.control + ".new", self.control)

    def close(self):
        # Its end aborts the connection: whatever waits on it gets an
        # error and goes on.
        if self.daemon.poll() is None:
            self.daemon.kill()
        self.daemon.wait()
        subprocess.run(["umount", "-l", self.point], capture_output=True)


class Run:
    """dirpick started in a fresh pane, as a user in HOME would, with the
    terminal's modes kept before and after."""

    def __init__(self, ws, args=(), start=None, home=None, env=None,
                 dos_names=True, width=100, height=30):
        self.ws = ws
        q = shlex.quote
        if dos_names:
            args = ["--dos-names"] + list(args)
        for used in ("rc", "out", "err", "stty.before", "stty.after"):
            if os.path.exists(ws.path(used)):
                os.remove(ws.path(used))
        script = ("cd %s; stty -g > %s; %s %s > %s 2> %s; echo $? > %s; "
                  "stty -g > %s; sleep 600" % (
                      q(start or home or ws.root), q(ws.path("stty.before")),
                      q(DIRPICK), " ".join(q(a) for a in args),
                      q(ws.path("out")), q(ws.path("err")),
                      q(ws.path("rc")), q(ws.path("stty.after"))))
        full_env = {"HOME": home or ws.root}
        full_env.update(env or {})
        self.started = time.monotonic()
        self.pane = Pane("bash --norc --noprofile -c %s" % q(script),
                         env=full_env, width=width, height=height)
        ws.panes.append(self.pane)

    def since(self):
        return time.monotonic() - self.started

    def result(self, timeout=30):
        rc = int(wait_for_file(self.ws.path("rc"), timeout))
        wait_for_file(self.ws.path("stty.after"))
        with open(self.ws.path("out"), "rb") as f:
            out = f.read()
        with open(self.ws.path("err"), "rb") as f:
            err = f.read()
        return rc, out, err

    def check_terminal_restored(self):
        with open(self.ws.path("stty.before")) as a, \
                open(self.ws.path("stty.after")) as b:
            assert a.read() == b.read(), "terminal modes not restored"
        assert self.pane.display("#{alternate_on}") == "0", \
            "still in the alternate screen"


def took(what, seconds):
    TIMES.append("%s: %.2f s" % (what, seconds))


def home_with_folders(ws):
    home = ws.dir("home")
    for d in ("work/src", "docs", "music"):
        ws.dir("home/" + d)
    return home


def tree_shown(run, timeout=30):
    return run.pane.wait_for("Navigate tree using", timeout)


def leave_with_esc(run):
    run.pane.keys("Escape")
    rc, out, err = run.result()
    run.check_terminal_restored()
    return rc, out, err


def case_home_opens_with_a_dead_mount_outside(ws):
    home = home_with_folders(ws)
    net = FuseTree(ws, ws.path("outside/net"), ["share/one", "share/two"])
    net.set("dead")
    run = Run(ws, home=home, start=ws.path("home/work"))
    screen = tree_shown(run)
    took("first screen, dead mount outside the home", run.since())
    assert "WORK" in screen and "DOCS" in screen, screen
    rc, out, _ = leave_with_esc(run)
    assert (rc, out) == (0, (ws.path("home/work") + "\n").encode()), (rc, out)


def case_home_opens_with_a_dead_mount_inside(ws):
    home = home_with_folders(ws)
    net = FuseTree(ws, ws.path("home/net"), ["share/one"])
    net.set("dead")
    run = Run(ws, home=home)
    screen = tree_shown(run)
    took("first screen, dead mount inside the home", run.since())
    # The mount point is a drive of its own: not in the home's tree.
    assert "WORK" in screen and "NET" not in screen, screen
    rc, out, _ = leave_with_esc(run)
    assert (rc, out) == (0, (home + "\n").encode()), (rc, out)


def letter_of(run, folder):
    """The drive letter the drive list at the prompt gives folder."""
    screen = run.pane.wait_for(folder)
    for line in screen.splitlines():
        at = line.find(folder)
        if at >= 4 and line[at - 3:at] == ":  ":
            return line[at - 4]
    raise AssertionError("no letter for %s:\n%s" % (folder, screen))


def case_f10_and_the_dead_letter_are_refused_then_esc(ws):
    home = home_with_folders(ws)
    net = FuseTree(ws, ws.path("outside/net"), ["share"])
    run = Run(ws, home=home, dos_names=False)
    tree_shown(run)
    net.set("dead")
    started = time.monotonic()
    run.pane.keys("F10")
    run.pane.wait_for("or press Esc")
    took("F10 to the prompt, a dead drive", time.monotonic() - started)
    letter = letter_of(run, ws.path("outside/net"))
    started = time.monotonic()
    run.pane.text(letter.lower())
    run.pane.wait_for("Disk Not Ready in drive %s." % letter)
    took("the dead letter to its refusal", time.monotonic() - started)
    run.pane.keys("Space")
    run.pane.wait_for("or press Esc")
    run.pane.keys("Escape")
    tree_shown(run)
    rc, out, _ = leave_with_esc(run)
    assert (rc, out) == (0, (home + "\n").encode()), (rc, out)


def case_a_dead_given_drive_is_left_with_esc_and_ctrl_c(ws):
    net = FuseTree(ws, ws.path("net"), ["share"])
    net.set("dead")
    # A key at a notice ends the run as the notice says, Ctrl-C too.
    for key, status in (("Escape", 0), ("C-c", 0)):
        run = Run(ws, ["--drive", "C=" + ws.path("net")], start=ws.root)
        run.pane.wait_for("There are no sub-directories on C:")
        took("--drive C=DEAD to its notice", run.since())
        started = time.monotonic()
        run.pane.keys(key)
        rc, out, err = run.result()
        took("--drive C=DEAD, %s to the end" % key,
             time.monotonic() - started)
        assert rc == status, (key, rc, err)
        run.check_terminal_restored()


def case_ctrl_c_while_a_read_waits(ws):
    net = FuseTree(ws, ws.path("net"), ["share"])
    net.set("dead")
    run = Run(ws, ["--drive", "C=" + ws.path("net")], start=ws.root)
    # The screen is the terminal's first: keys go to dirpick, none echo.
    run.pane.wait_until(
        lambda: run.pane.display("#{alternate_on}") == "1", "the screen")
    started = time.monotonic()
    run.pane.keys("C-c")
    rc, out, err = run.result()
    took("Ctrl-C while the start drive's read waits to the end",
         time.monotonic() - started)
    # As Ctrl-C during any read: the run is cancelled, nothing printed.
    assert (rc, out) == (130, b""), (rc, out, err)
    assert "^C" not in run.pane.screen(), run.pane.screen()
    run.check_terminal_restored()


def case_exit_with_a_stuck_reader(ws):
    net = FuseTree(ws, ws.path("net"), ["one/a", "two/b"])
    run = Run(ws, ["--drive", "C=" + ws.path("net")], start=ws.path("net"))
    tree_shown(run)
    net.set("dead")
    # F10: the look at the drive waits on the dead file system, and after
    # the bound the prompt shows without it; Esc there, and Esc in the
    # tree end the run while that look still waits in the kernel.
    run.pane.keys("F10")
    run.pane.wait_for("or press Esc")
    run.pane.keys("Escape")
    tree_shown(run)
    started = time.monotonic()
    run.pane.keys("Escape")
    rc, out, err = run.result()
    took("Esc with a look stuck on a dead drive to the end",
         time.monotonic() - started)
    assert net.daemon.poll() is None  # still dead: nothing was freed
    assert (rc, out) == (0, (ws.path("net") + "\n").encode()), (rc, out, err)
    run.check_terminal_restored()

    # Enter on a folder there: the check before Enter waits as long as
    # the bound, then the folder cannot be confirmed: the run ends where
    # it started, and says so.
    run = Run(ws, ["--drive", "C=" + ws.path("net")], start=ws.root)
    run.pane.wait_for("There are no sub-directories on C:", 30)
    run.pane.keys("Escape")
    run.result()
    net.set("ok")
    run = Run(ws, ["--drive", "C=" + ws.path("net")], start=ws.path("net"))
    tree_shown(run)
    run.pane.keys("Down")
    run.pane.wait_for("Selected path is C:\\ONE")
    net.set("dead")
    started = time.monotonic()
    run.pane.keys("Enter")
    rc, out, err = run.result()
    took("Enter on a dead folder to the end", time.monotonic() - started)
    assert rc == 1 and b"could no longer be entered" in err, (rc, err)
    assert out == (ws.path("net") + "\n").encode(), out
    run.check_terminal_restored()


def slow_tree(fan=12, depth=2):
    folders = []
    for a in range(fan):
        for b in range(fan):
            folders.append("d%02d/e%02d" % (a, b))
    return folders


def case_a_slow_file_system_is_read_whole(ws):
    net = FuseTree(ws, ws.path("net"), slow_tree(), state="slow 20")
    run = Run(ws, ["--drive", "C=" + ws.path("net")], start=ws.path("net"),
              dos_names=False)
    run.pane.wait_for("Reading:", 60)
    tree_shown(run, 120)
    took("a 20 ms file system, 156 folders, to the tree", run.since())
    # Read whole: the last folder of all is there, at the end of the tree.
    run.pane.keys("End")
    screen = run.pane.wait_for("Selected path is C:\\d11\\e11", 30)
    assert "d11" in screen and "e11" in screen, screen
    rc, out, _ = leave_with_esc(run)
    assert rc == 0


def case_a_mount_that_comes_back_is_read_when_picked_again(ws):
    home = home_with_folders(ws)
    net = FuseTree(ws, ws.path("outside/net"), ["back/again"])
    net.set("dead")
    run = Run(ws, home=home, dos_names=False)
    tree_shown(run)
    run.pane.keys("F10")
    letter = letter_of(run, ws.path("outside/net"))
    run.pane.text(letter)
    run.pane.wait_for("Disk Not Ready in drive %s." % letter)
    run.pane.keys("Space")
    run.pane.wait_for("or press Esc")
    net.set("ok")
    # The calls that waited get their answers now; until the drive's own
    # has, it is still not ready. A user tries again.
    started = time.monotonic()
    deadline = started + 30
    while True:
        run.pane.text(letter)
        try:
            screen = run.pane.wait_for("again", 2)
            break
        except AssertionError:
            assert time.monotonic() < deadline, run.pane.screen()
            if "Disk Not Ready" in run.pane.screen():
                run.pane.keys("Space")
                run.pane.wait_for("or press Esc")
    took("a drive that came back to its tree", time.monotonic() - started)
    assert "back" in screen, screen
    rc, out, _ = leave_with_esc(run)
    assert rc == 0


def no_dirpick_left(ws):
    """After the daemons are gone nothing of the run may stay."""
    deadline = time.monotonic() + 20
    while True:
        left = subprocess.run(["pgrep", "-x", "dirpick", "--ns", str(os.getpid()),
                               "--nslist", "mnt"],
                              capture_output=True, text=True).stdout.split()
        if not left:
            return
        assert time.monotonic() < deadline, "dirpick left behind: %s" % left
        time.sleep(0.1)


def in_case(case):
    def run(ws):
        ws.mounts = []
        try:
            case(ws)
        finally:
            for m in ws.mounts:
                m.close()
            for pane in ws.panes:
                pane.close()
            ws.panes = []
            no_dirpick_left(ws)
            for line in TIMES:
                print("time:", line)
    return run


if __name__ == "__main__":
    in_private_namespace()
    cases = {name: in_case(f) for name, f in globals().items()
             if name.startswith("case_")}
    scope = dict(globals())
    scope.update(cases)
    run_cases(scope, globals())
