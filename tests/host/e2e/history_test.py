"""The history of picked folders, with dirpick in a real terminal: Enter
records the folder (Esc and Ctrl-C do not), folders picked before come
first among the search line's equal matches, --no-history and
DIRPICK_HISTORY=off keep it off, --recent lists the folders picked before
and leaves out those that are gone, and a history that cannot be written
costs one line on standard error, never the pick.

Usage: history_test.py DIRPICK [CASE ...]  (--list names the cases)"""

import os
import shlex
import subprocess
import sys
import time

from tmux_pane import Pane, run_cases, wait_for_file

DIRPICK = None
q = shlex.quote


def pick(ws, keys, args=(), env=None, state=None, then_enter_at=None):
    """dirpick started in ws's tree, the keys pressed once its tree shows
    (and Enter once then_enter_at shows, if given); its exit status,
    standard output and standard error."""
    for used in ("rc", "out", "err"):
        if os.path.exists(ws.path(used)):
            os.remove(ws.path(used))
    env = dict(env or {})
    env["XDG_STATE_HOME"] = state or ws.path("state")
    script = "cd %s; %s --drive C=%s %s > %s 2> %s; echo $? > %s; sleep 60" % (
        q(ws.path("tree")), q(DIRPICK), q(ws.path("tree")),
        " ".join(q(a) for a in args), q(ws.path("out")), q(ws.path("err")),
        q(ws.path("rc")))
    pane = Pane("bash --norc --noprofile -c %s" % q(script), env=env)
    ws.panes.append(pane)
    pane.wait_for("Selected path is C:\\")
    for key in keys:
        pane.keys(key)
        time.sleep(0.1)
    if then_enter_at:
        pane.wait_for(then_enter_at, timeout=30)
        pane.keys("Enter")
    rc = int(wait_for_file(ws.path("rc"), 30))
    with open(ws.path("out"), "rb") as f:
        out = f.read()
    with open(ws.path("err"), "rb") as f:
        err = f.read()
    return rc, out, err


def recent(ws, *args, env=None):
    full = dict(os.environ)
    full.pop("DIRPICK_HISTORY", None)
    full.update({"XDG_STATE_HOME": ws.path("state")})
    full.update(env or {})
    done = subprocess.run([DIRPICK, "--recent"] + list(args), env=full,
                          capture_output=True, check=True)
    return done.stdout


def folders(listing):
    return [line.split("\t")[2] for line in listing.decode().splitlines()]


def make_tree(ws):
    for name in ("alpha", "beta", "gamma"):
        ws.dir("tree/" + name)


def case_enter_records_esc_and_ctrl_c_do_not(ws):
    make_tree(ws)
    rc, out, _ = pick(ws, ["Down", "Enter"])
    assert (rc, out) == (0, (ws.path("tree/alpha") + "\n").encode()), out
    pick(ws, ["Down", "Down", "Escape"])
    pick(ws, ["Down", "Down", "Down", "C-c"])
    rc, _, _ = pick(ws, ["Down", "Enter"])
    listing = recent(ws)
    assert folders(listing) == [ws.path("tree/alpha")], listing
    assert listing.startswith(b"2\t"), listing
    with open(ws.path("state/dirpick/history"), "rb") as f:
        assert f.read().count(b"\n") == 2  # the first line and one entry


def case_no_history_option_and_variable_keep_it_off(ws):
    make_tree(ws)
    pick(ws, ["Down", "Enter"], args=["--no-history"])
    pick(ws, ["Down", "Enter"], env={"DIRPICK_HISTORY": "off"})
    assert not os.path.exists(ws.path("state/dirpick/history"))
    pick(ws, ["Down", "Down", "Enter"])
    assert folders(recent(ws)) == [ws.path("tree/beta")]
    assert recent(ws, "--no-history") == b""
    assert recent(ws, env={"DIRPICK_HISTORY": "off"}) == b""


def case_recent_lists_latest_first_and_drops_what_is_gone(ws):
    make_tree(ws)
    odd = ws.dir("tree/delta\nline")
    # A second apart, so that each pick is the latest by the clock.
    for downs in (1, 2, 3):  # alpha, beta, then the odd name
        pick(ws, ["Down"] * downs + ["Enter"])
        time.sleep(1.1)
    listing = recent(ws)
    assert folders(listing)[0] == odd.replace("\n", "\\n"), listing
    assert folders(listing)[1:] == [ws.path("tree/beta"),
                                    ws.path("tree/alpha")], listing
    nul = recent(ws, "--null")
    assert nul.split(b"\0")[0].split(b"\t")[2] == odd.encode(), nul
    os.rmdir(ws.path("tree/beta"))
    assert folders(recent(ws))[1:] == [ws.path("tree/alpha")]
    with open(ws.path("state/dirpick/history"), "rb") as f:
        assert b"beta" not in f.read()


def case_folders_picked_before_come_first_in_the_search_line(ws):
    # Two folders the search line ranks the same: the first in path order
    # comes first, until the other has been picked.
    one, two = ws.dir("tree/one/proj"), ws.dir("tree/two/proj")
    search = ["/", "proj"]
    rc, out, _ = pick(ws, search, then_enter_at="\u25baC:\\one\\proj")
    assert out == (one + "\n").encode(), out
    # one/proj is remembered now too: two/proj, picked twice, goes first.
    for _ in range(2):
        pick(ws, ["End", "Enter"])
    rc, out, _ = pick(ws, search, then_enter_at="\u25baC:\\two\\proj")
    assert out == (two + "\n").encode(), out
    # Without the history, path order again.
    rc, out, _ = pick(ws, search, args=["--no-history"],
                      then_enter_at="\u25baC:\\one\\proj")
    assert out == (one + "\n").encode(), out


def case_unwritable_history_is_one_line_and_the_pick_stands(ws):
    make_tree(ws)
    state = ws.dir("state")
    with open(ws.path("state/dirpick"), "w") as f:
        f.write("a file where the history's folder should be\n")
    rc, out, err = pick(ws, ["Down", "Enter"], state=state)
    assert (rc, out) == (0, (ws.path("tree/alpha") + "\n").encode()), (rc,
                                                                       err)
    lines = err.decode().splitlines()
    assert len(lines) == 1 and lines[0].startswith(
        "dirpick: history ignored: "), err
    assert "dirpick: history ignored: " in subprocess.run(
        [DIRPICK, "--recent"], env=dict(os.environ, XDG_STATE_HOME=state),
        capture_output=True, text=True).stderr


if __name__ == "__main__":
    run_cases(globals())
