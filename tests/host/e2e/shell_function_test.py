"""The shell functions of "dirpick --init SHELL" in interactive bash, zsh,
fish and dash: no cd into the folder the shell is already in (cd - still
goes back), a real cd afterwards (OLDPWD, fish's history), Ctrl-Z that
never freezes the terminal, dp --help, and the program found by the full
path of the dirpick that printed the function, or a message when it is
gone.

Usage: shell_function_test.py DIRPICK SHELL"""

import os
import shlex
import shutil
import subprocess
import sys
import time

from tmux_pane import Pane, Workspace, wait_for_file

# How to start each shell interactively without the user's files, and how
# it loads the function printed by a command.
SHELLS = {
    "bash": ("bash --norc --noprofile -i", "bash",
             'eval "$(%s --init bash)"'),
    "zsh": ("zsh -f -i", "zsh", 'eval "$(%s --init zsh)"'),
    "fish": ("fish --no-config -i", "fish", "%s --init fish | source"),
    "dash": ("env ENV= dash -i", "posix", 'eval "$(%s --init posix)"'),
}


def main(dirpick, shell):
    start, init_name, load = SHELLS[shell]
    q = shlex.quote
    ws = Workspace()
    try:
        a, b = ws.dir("a"), ws.dir("b")
        ws.dir("tree/first")
        ws.dir("tree/second")
        tree = ws.path("tree")
        # Not on PATH: the function runs the dirpick that printed it.
        pane = Pane(start, env={"PS1": "$ "})
        ws.panes.append(pane)

        pane.wait_until(lambda: pane.screen().strip() != "", "a prompt")

        def run(line):
            pane.text(line)
            pane.keys("Enter")

        run(load % q(dirpick))
        # Esc in b: no cd, so "cd -" still goes back to a.
        run("cd %s; cd %s; dp --drive C=%s" % (q(a), q(b), q(tree)))
        pane.wait_for("Selected path is C:\\")
        pane.keys("Escape")
        pane.wait_until(lambda: pane.display("#{alternate_on}") == "0",
                        "the shell's screen")
        run("cd -; pwd > %s" % q(ws.path("after_esc")))
        got = wait_for_file(ws.path("after_esc")).decode().strip()
        assert got == a, ("cd - after dp and Esc", got)

        # Ctrl-Z is ignored, never a frozen terminal; then Enter picks.
        run("cd %s; dp --drive C=%s" % (q(b), q(tree)))
        pane.wait_for("Selected path is C:\\")
        pane.keys("C-z")
        time.sleep(0.5)  # time for a stop, were Ctrl-Z not ignored
        assert pane.display("#{alternate_on}") == "1", "dirpick let go"
        pane.keys("Down")
        pane.wait_for("Selected path is C:\\first")  # its real name
        pane.keys("Enter")
        pane.wait_until(lambda: pane.display("#{alternate_on}") == "0",
                        "the shell's screen")
        run("pwd > %s; cd -; pwd > %s" % (q(ws.path("picked")),
                                           q(ws.path("back"))))
        got = wait_for_file(ws.path("picked")).decode().strip()
        assert got == ws.path("tree/first"), ("cd after Enter", got)
        got = wait_for_file(ws.path("back")).decode().strip()
        assert got == b, ("cd - after dp and Enter", got)

        # A cd of the user's own, a function and an alias: dp still changes
        # the shell's folder, and neither of them runs.
        if shell in ("bash", "zsh"):
            mine = ws.path("own_cd")
            run("cd() { echo function > %s; }" % q(mine))
            run("alias cd='echo alias > %s; true'" % q(mine))
            run(load % q(dirpick))
            run("builtin cd %s; dp --drive C=%s" % (q(b), q(tree)))
            pane.wait_for("Selected path is C:\\")
            pane.keys("Down", "Enter")
            pane.wait_until(lambda: pane.display("#{alternate_on}") == "0",
                            "the shell's screen")
            run("pwd > %s" % q(ws.path("own_pwd")))
            got = wait_for_file(ws.path("own_pwd")).decode().strip()
            assert got == ws.path("tree/first"), ("dp beside an own cd", got)
            assert not os.path.exists(mine), "the user's cd ran"
            run("unalias cd; unset -f cd")

        # dp --help shows the program's help.
        run("dp --help > %s" % q(ws.path("help")))
        assert b"Usage: dirpick" in wait_for_file(ws.path("help"))

        # The program gone and none on PATH (an empty folder, so that an
        # installed dirpick is not found either): dp says what to do.
        empty = ws.dir("empty")
        copy = ws.path("bin/dirpick")
        os.makedirs(os.path.dirname(copy))
        shutil.copy(dirpick, copy)
        function = subprocess.run([copy, "--init", init_name, "--cmd", "gone"],
                                  capture_output=True, check=True).stdout
        os.remove(copy)
        with open(ws.path("gone.fn"), "wb") as f:
            f.write(function)
        run("PATH=%s; . %s; gone 2> %s; echo $? > %s"
            % (q(empty), q(ws.path("gone.fn")), q(ws.path("gone.err")),
               q(ws.path("gone.rc"))) if shell != "fish" else
            "set PATH %s; source %s; gone 2> %s; echo $status > %s"
            % (q(empty), q(ws.path("gone.fn")), q(ws.path("gone.err")),
               q(ws.path("gone.rc"))))
        assert wait_for_file(ws.path("gone.rc")) == b"127\n"
        with open(ws.path("gone.err"), "rb") as f:
            err = f.read()
        assert b"gone: dirpick cannot be found" in err, err
        print("ok", shell)
    finally:
        ws.close()


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2])
