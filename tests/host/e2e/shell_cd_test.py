"""The shell function of "dirpick --init SHELL" changes the directory of a
real bash, zsh, dash or fish: into a folder whose name holds blanks, newlines, a
leading dash and a trailing newline; and not at all after the break key.

Usage: shell_cd_test.py DIRPICK SHELL"""

import os
import shlex
import sys

from tmux_pane import Pane, Workspace, wait_for_file

# Each shell: how to run a script in it, and the script. The script runs
# dp twice (the break key first, then Enter) and writes PWD after each.
SHELLS = {
    "bash": ("bash --norc --noprofile -c",
             'eval "$(dirpick --init bash)"; cd %(start)s; '
             'dp --drive C=%(root)s; printf %%s "$?" > %(rc1)s; '
             'printf %%s "$PWD" > %(pwd1)s; '
             'dp --from-root --dos-names --drive C=%(root)s; printf %%s "$PWD" > %(pwd2)s; sleep 60'),
    "zsh": ("zsh -f -c",
            'eval "$(dirpick --init zsh)"; cd %(start)s; '
            'dp --drive C=%(root)s; printf %%s "$?" > %(rc1)s; '
            'printf %%s "$PWD" > %(pwd1)s; '
            'dp --from-root --dos-names --drive C=%(root)s; printf %%s "$PWD" > %(pwd2)s; sleep 60'),
    "dash": ("env ENV= dash -c",
             'eval "$(dirpick --init posix)"; cd %(start)s; '
             'dp --drive C=%(root)s; printf %%s "$?" > %(rc1)s; '
             'printf %%s "$PWD" > %(pwd1)s; '
             'dp --from-root --dos-names --drive C=%(root)s; printf %%s "$PWD" > %(pwd2)s; sleep 60'),
    "fish": ("fish --no-config -c",
             'dirpick --init fish | source; cd %(start)s; '
             'dp --drive C=%(root)s; printf %%s "$status" > %(rc1)s; '
             'printf %%s $PWD > %(pwd1)s; '
             'dp --from-root --dos-names --drive C=%(root)s; printf %%s $PWD > %(pwd2)s; sleep 60'),
}


def main(dirpick, shell):
    ws = Workspace()
    try:
        target = ws.dir("-dash x/a\nb /end\n")
        start = ws.dir("start")
        q = shlex.quote
        runner, script = SHELLS[shell]
        script = script % {"start": q(start), "root": q(ws.root),
                           "rc1": q(ws.path("rc1")),
                           "pwd1": q(ws.path("pwd1")),
                           "pwd2": q(ws.path("pwd2"))}
        path = os.path.dirname(os.path.abspath(dirpick)) + ":" + \
            os.environ["PATH"]
        pane = Pane("%s %s" % (runner, q(script)), env={"PATH": path})
        ws.panes.append(pane)
        pane.wait_for("Selected path is")
        pane.keys("C-c")
        assert wait_for_file(ws.path("rc1")) == b"255"
        assert wait_for_file(ws.path("pwd1")) == start.encode(), "cd after break"
        # The tree: C:\, -DASHX~1, A_B~1, END_~1, START; from its root.
        pane.wait_for("START")
        pane.keys("Down", "Down", "Down")
        pane.wait_for("Selected path is C:\\-DASHX~1\\A_B~1\\END_~1")
        pane.keys("Enter")
        got = wait_for_file(ws.path("pwd2"))
        assert got == target.encode(), (got, target)
        print("ok", shell)
    finally:
        ws.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
