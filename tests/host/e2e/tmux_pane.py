"""A real terminal for end-to-end tests: one tmux server of our own, one
pane, its screen read back with capture-pane. Waits poll the screen with a
deadline instead of sleeping."""

import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import time


class Pane:
    def __init__(self, command, width=100, height=30, env=None):
        self.socket = "dirpick-test-%d-%d" % (os.getpid(), time.monotonic_ns())
        full_env = dict(os.environ)
        full_env.update({"TERM": "xterm-256color", "LANG": "C.UTF-8"})
        full_env.pop("NO_COLOR", None)
        full_env.pop("COLORTERM", None)  # 256 colours unless a test says
        # Picks are remembered in a state folder of the pane's own, never
        # in the history of the user who runs the tests.
        self.state = tempfile.mkdtemp(prefix="dirpick-state-")
        atexit.register(shutil.rmtree, self.state, True)  # if never closed
        full_env["XDG_STATE_HOME"] = self.state
        full_env.pop("DIRPICK_HISTORY", None)
        full_env.pop("DIRPICK_OPTS", None)
        if env:
            full_env.update(env)
        # The pane starts with the same environment as the server.
        self._tmux("-f", "/dev/null", "new-session", "-d", "-x", str(width),
                   "-y", str(height), command, env=full_env)
        self._tmux("set-option", "-g", "remain-on-exit", "on")

    def _tmux(self, *args, env=None, check=True):
        return subprocess.run(["tmux", "-L", self.socket] + list(args),
                              env=env, check=check, capture_output=True,
                              text=True).stdout

    def screen(self, colours=False):
        args = ["capture-pane", "-p"] + (["-e"] if colours else [])
        return self._tmux(*args)

    def display(self, fmt):
        return self._tmux("display-message", "-p", fmt).strip()

    def keys(self, *keys):
        self._tmux("send-keys", *keys)

    def text(self, text):
        self._tmux("send-keys", "-l", text)

    def resize(self, width, height):
        self._tmux("resize-window", "-x", str(width), "-y", str(height))

    def pane_pid(self):
        return int(self.display("#{pane_pid}"))

    def dead(self):
        return self.display("#{pane_dead}") == "1"

    def wait_for(self, text, timeout=10.0, colours=False):
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen(colours)
            if text in screen:
                return screen
            if time.monotonic() > deadline:
                raise AssertionError("waited %.0fs for %r; the screen:\n%s"
                                     % (timeout, text, screen))
            time.sleep(0.05)

    def wait_until(self, predicate, what, timeout=10.0):
        deadline = time.monotonic() + timeout
        while not predicate():
            if time.monotonic() > deadline:
                raise AssertionError("waited %.0fs for %s; the screen:\n%s"
                                     % (timeout, what, self.screen()))
            time.sleep(0.05)

    def kill_pane(self):
        """Close the pane as its window's close button would."""
        self._tmux("kill-pane", check=False)

    def close(self):
        self._tmux("kill-server", check=False)
        shutil.rmtree(self.state, ignore_errors=True)


def wait_for_file(path, timeout=10.0):
    """The file's contents once it has any: the shell creates the file
    before it writes, so an empty file is not yet the answer (the files
    waited for are never meant to stay empty)."""
    deadline = time.monotonic() + timeout
    while True:
        if os.path.exists(path):
            time.sleep(0.05)  # the writer closes it right after
            with open(path, "rb") as f:
                data = f.read()
            if data:
                return data
        if time.monotonic() > deadline:
            raise AssertionError("waited %.0fs for %s" % (timeout, path))
        time.sleep(0.05)


class Workspace:
    """Folders made for one test, removed after it."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="dirpick-e2e-")
        self.panes = []  # closed with the workspace
        os.chmod(self.root, 0o755)

    def dir(self, relative):
        path = os.path.join(self.root, relative)
        os.makedirs(path, exist_ok=True)
        return path

    def path(self, relative):
        return os.path.join(self.root, relative)

    def wide_tree(self, name, fan=(30, 30, 12)):
        """A tree big enough that its scan takes a while: fan[0] folders
        a00 ..., each with fan[1] b00 ..., each with fan[2] c00 ...."""
        top = self.dir(name)
        for a in range(fan[0]):
            for b in range(fan[1]):
                for c in range(fan[2]):
                    os.makedirs(os.path.join(top, "a%02d" % a, "b%02d" % b,
                                             "c%02d" % c))
        return top

    def close(self):
        for pane in self.panes:
            pane.close()
        for top, dirs, _ in os.walk(self.root):
            for d in dirs:
                p = os.path.join(top, d)
                if not os.path.islink(p):
                    os.chmod(p, 0o755)
        shutil.rmtree(self.root, ignore_errors=True)


def run_cases(scope, program_scope=None):
    """The command line of an end-to-end script: `--list` names its cases
    (the functions case_NAME in scope), for CTest to make one test of each;
    `PROGRAM [NAME ...]` runs the cases named, or all, each in a workspace
    of its own, with DIRPICK set to PROGRAM in program_scope (default:
    scope)."""
    cases = {name[len("case_"):]: f for name, f in scope.items()
             if name.startswith("case_")}
    if sys.argv[1:] == ["--list"]:
        print("\n".join(sorted(cases)))
        return
    (scope if program_scope is None else program_scope)["DIRPICK"] = \
        os.path.abspath(sys.argv[1])
    for name in sys.argv[2:] or sorted(cases):
        ws = Workspace()
        try:
            cases[name](ws)
            print("ok", name)
        finally:
            ws.close()
