"""Memory that runs out, at every stage of a run: dirpick never aborts.
Under a table of budgets for operator new (the test build
dirpick_memory_budget, as a low `ulimit -v` would leave; AddressSanitizer
leaves no room for a real one), a run on a tree of 4,000 folders either
refuses to start (status 2, "not enough memory to start"), or shows the
program's notice that memory ran out, or shows the tree and takes its
keys; and the terminal is given back each time.

Usage: memory_test.py DIRPICK_MEMORY_BUDGET [CASE]"""

import os
import shlex

from tmux_pane import Pane, run_cases, wait_for_file

DIRPICK = None
TREE_SHOWN = "Navigate tree using"
NOTICE = "Not enough memory to read the directory tree on C:"
q = shlex.quote

# Bytes operator new may hold at once, from too little to start, through
# the scan and the screens after it, to plenty.
BUDGETS = (100_000, 400_000, 1_000_000, 1_500_000, 2_000_000, 2_500_000,
           3_000_000, 4_000_000, 1 << 30)


def run(ws, tree, budget):
    """The run's outcome: (what was shown, exit status, output, errors)."""
    for used in ("rc", "out", "err", "stty.after"):
        if os.path.exists(ws.path(used)):
            os.remove(ws.path(used))
    env = "DIRPICK_TEST_NEW_BUDGET=%d" % budget
    script = ("cd %s; stty -g > %s; env %s %s --dos-names --drive C=%s > %s "
              "2> %s; echo $? > %s; stty -g > %s; sleep 60" % (
                  q(ws.root), q(ws.path("stty.before")), env, q(DIRPICK),
                  q(tree), q(ws.path("out")), q(ws.path("err")),
                  q(ws.path("rc")), q(ws.path("stty.after"))))
    pane = Pane("bash --norc --noprofile -c %s" % q(script))
    ws.panes.append(pane)
    shown = None

    def settled():
        nonlocal shown
        screen = pane.screen()
        shown = ("tree" if TREE_SHOWN in screen else
                 "notice" if NOTICE in screen else None)
        return shown or os.path.exists(ws.path("stty.after"))

    pane.wait_until(settled, "the tree, the notice or the end", timeout=60)
    if shown == "tree":
        # End, a letter and a reread, then Enter: whatever memory allows.
        pane.keys("Down", "End", "f", "Home", "Down", "Enter")
    elif shown == "notice":
        pane.keys("Enter")
    wait_for_file(ws.path("stty.after"), timeout=60)
    with open(ws.path("stty.before")) as a, open(ws.path("stty.after")) as b:
        assert a.read() == b.read(), (budget, "terminal modes")
    assert pane.display("#{alternate_on}") == "0", (budget, "screen")
    pane.close()

    def read(name):
        with open(ws.path(name), "rb") as f:
            return f.read().decode(errors="replace")
    return shown, int(read("rc")), read("out").rstrip("\n"), read("err")


def case_no_budget_ends_in_an_abort(ws):
    tree = ws.dir("tree")
    for a in range(40):
        for b in range(100):
            os.makedirs(os.path.join(
                tree, "folder-with-a-long-name-%02d" % a,
                "inner-folder-with-a-long-name-%03d" % b))
    seen = set()
    for budget in BUDGETS:
        shown, rc, out, err = run(ws, tree, budget)
        what = (budget, shown, rc, out, err)
        assert "terminate" not in err and rc < 128, what
        if shown is None:  # ended before any screen: refused to start
            assert rc == 2 and "not enough memory to start" in err, what
        elif shown == "notice":  # the program's end: the start folder kept
            assert rc == 0 and out == ws.root, what
        else:  # Enter in the tree picked a folder of it
            assert rc == 0 and out.startswith(tree), what
        seen.add(shown)
    # The table reaches both the notice and the tree.
    assert {"notice", "tree"} <= seen, seen


if __name__ == "__main__":
    run_cases(globals())
