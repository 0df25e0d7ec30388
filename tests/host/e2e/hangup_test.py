"""The terminal goes away under dirpick (its tmux server killed, its pane
closed, or killed under a shell that stays and sends no SIGHUP, as an
interactive fish does): dirpick must end at once on every screen it can
show, not stay behind reading a terminal that no longer answers.

Usage: hangup_test.py DIRPICK CASE"""

import os
import shlex
import subprocess
import sys
import time

from tmux_pane import Pane, Workspace

DIRPICK = None


def dirpick_pid(pane):
    """The dirpick the pane's shell runs (found by its parent, the shell)."""
    found = subprocess.run(["pgrep", "-P", str(pane.pane_pid())],
                           capture_output=True, text=True).stdout.split()
    assert len(found) == 1, found
    return int(found[0])


def still_running(pid):
    """True while pid is a live process (a zombie has ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return False
    return state != "Z"


# Each screen: how the drive is made, the words given, the keys that lead
# there, and text that shows once it is on the screen.
def tree(ws):
    os.makedirs(ws.path("c/one"))
    return [], [], "Selected path is C:\\"


def notice(ws):
    os.makedirs(ws.path("c"))
    return [], [], "There are no sub-directories"


def too_small(ws):
    os.makedirs(ws.path("c/one"))
    return ["/50"], [], "make the window at least"


def drive_prompt(ws):
    os.makedirs(ws.path("c/one"))
    return [], ["F10"], "Type a letter from"


SCREENS = {"tree": tree, "notice": notice, "too_small": too_small,
           "drive_prompt": drive_prompt}
# Each end: how the terminal goes, and whether the shell ignores the
# hang-up and stays, so only the terminal tells dirpick.
ENDS = {"server_killed": (lambda pane: pane.close(), False),
        "pane_closed": (lambda pane: pane.kill_pane(), False),
        "shell_stays": (lambda pane: pane.close(), True)}


def check(ws, screen, end):
    words, keys, shows = SCREENS[screen](ws)
    close, shell_stays = ENDS[end]
    q = shlex.quote
    command = "%s%s --drive C=%s %s; sleep 60" % (
        "trap '' HUP; " if shell_stays else "", q(DIRPICK), q(ws.path("c")),
        " ".join(words))
    pane = Pane("bash --norc --noprofile -c %s" % q(command), height=25)
    ws.panes.append(pane)
    pane.wait_for("Selected path is" if keys else shows)
    if keys:
        pane.keys(*keys)
        pane.wait_for(shows)
    pid = dirpick_pid(pane)
    close(pane)
    deadline = time.monotonic() + 5
    while still_running(pid):
        assert time.monotonic() < deadline, \
            "dirpick (pid %d) still runs 5 s after its terminal went away " \
            "on the %s screen" % (pid, screen)
        time.sleep(0.05)


CASES = {"%s_%s" % (s, e): (s, e) for s in SCREENS for e in ENDS}

if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:  # CTest makes one test of each
        print("\n".join(sorted(CASES)))
        sys.exit(0)
    DIRPICK = os.path.abspath(sys.argv[1])
    for name in sys.argv[2:] or sorted(CASES):
        ws = Workspace()
        try:
            check(ws, *CASES[name])
            print("ok", name)
        finally:
            ws.close()
