"""The completions of bash, zsh and fish offer dirpick's options and the
values of --init, typed in a real interactive shell (tmux); and each file
names every option dirpick --help lists.

Usage: completion_test.py DIRPICK COMPLETIONS_DIR SHELL"""

import os
import re
import shlex
import subprocess
import sys

from tmux_pane import Pane, Workspace

FILES = {"bash": "dirpick.bash", "zsh": "_dirpick", "fish": "dirpick.fish"}


def start(shell, folder, dirpick_dir):
    q = shlex.quote
    path = "%s:%s" % (dirpick_dir, os.environ["PATH"])
    if shell == "bash":
        return ("env PATH=%s bash --norc --noprofile -i" % q(path),
                "source %s" % q(os.path.join(folder, FILES[shell])))
    if shell == "zsh":
        return ("env PATH=%s zsh -f -i" % q(path),
                "fpath=(%s $fpath); autoload -U compinit; compinit -u"
                % q(folder))
    return ("env PATH=%s fish --no-config -i" % q(path),
            "source %s" % q(os.path.join(folder, FILES[shell])))


def main(dirpick, folder, shell):
    # Every option of --help is in the file.
    helptext = subprocess.run([dirpick, "--help"], capture_output=True,
                              text=True, check=True).stdout
    options = set(re.findall(r"(--[a-z0-9-]+)", helptext))
    with open(os.path.join(folder, FILES[shell])) as f:
        text = f.read()
    missing = sorted(o for o in options
                     if o not in text and o[2:] not in text)
    assert not missing, ("options missing from %s: %s (add them there)"
                         % (FILES[shell], missing))

    ws = Workspace()
    try:
        command, load = start(shell, folder, os.path.dirname(dirpick))
        pane = Pane(command, env={"PS1": "$ "})
        ws.panes.append(pane)
        pane.wait_until(lambda: pane.screen().strip() != "", "a prompt")
        pane.text(load)
        pane.keys("Enter")
        pane.text("dirpick --in")
        pane.keys("Tab")
        pane.wait_for("dirpick --init")
        pane.keys("Tab")
        if shell == "bash":
            pane.keys("Tab")
        screen = pane.wait_for("posix")
        for value in ("bash", "zsh", "fish"):
            assert value in screen.split("--init", 1)[1], (value, screen)
        # A start folder (DIR) completes as a folder, also from "/".
        os.makedirs(ws.path("chosen_one/inner"))
        pane.keys("C-u")
        if shell == "zsh":
            pane.keys("Escape")  # leave the menu --init opened
            pane.keys("C-u")
        pane.text("dirpick %s/cho" % ws.root)
        pane.keys("Tab")
        pane.wait_for("/chosen_one/")
        print("ok", shell)
    finally:
        ws.close()


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
         sys.argv[3])
