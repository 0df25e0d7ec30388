"""The key --init --bind binds, pressed in real interactive shells in tmux:
over a half-typed command line the key opens the picker; Enter cds to the
folder picked and draws the prompt again for it, with the line and its
cursor as they were (the line then runs as typed: the shell is in the
folder, and cd - goes back); Esc and Ctrl-C give the line back and change
nothing.

Usage: key_binding_test.py DIRPICK SHELL  (bash, bash-vi, zsh, zsh-vi,
fish, fish-vi)"""

import os
import re
import shlex
import sys

from tmux_pane import Pane, Workspace, wait_for_file

q = shlex.quote

# How to start each shell without the user's files, a prompt that names
# the folder, the line that loads the function with its binding, the key
# as tmux sends it, and what puts the line editor in vi mode (its insert
# mode, where typing goes on) once the shell runs.
SHELLS = {
    "bash": ("bash --norc --noprofile -i", {"PS1": r"[\W]\$ "},
             'eval "$(%s --init bash --bind)"', "M-j", None),
    "bash-vi": ("bash --norc --noprofile -i", {"PS1": r"[\W]\$ "},
                'eval "$(%s --init bash --bind ctrl-alt-o)"', "C-M-o",
                "set -o vi"),
    "zsh": ("zsh -f -i", {"PS1": "[%1~]%# "},
            'eval "$(%s --init zsh --bind)"', "M-j", None),
    "zsh-vi": ("zsh -f -i", {"PS1": "[%1~]%# "},
               'eval "$(%s --init zsh --bind=ctrl-o)"', "C-o", "bindkey -v"),
    "fish": ("fish --no-config -i", {},
             "%s --init fish --bind | source", "M-j", None),
    # fish's vi mode from the start, as a user's config sets it (run from
    # the prompt, fish_vi_key_bindings left fish 3.6 in tmux deaf to keys).
    "fish-vi": ("fish --no-config -i -C %s"
                % q("set -g fish_key_bindings fish_vi_key_bindings"), {},
                "%s --init fish --bind alt-7 | source", "M-7", None),
}
FISH_PROMPT = "function fish_prompt; printf '[%s]> ' (basename $PWD); end"


class Shell:
    def __init__(self, ws, dirpick, name):
        start, env, load, self.key, vi = SHELLS[name]
        self.ws, self.fish = ws, name.startswith("fish")
        # The key runs the function without options: its drive comes from
        # DIRPICK_OPTS.
        env = dict(env, DIRPICK_OPTS="--drive C=%s" % q(ws.path("tree")))
        # tmux gives the pane no PS1 of the server's: set it in the command.
        self.pane = Pane("env %s %s" % (" ".join(
            q("%s=%s" % item) for item in env.items()), start),
            width=120, height=30)
        ws.panes.append(self.pane)
        self.pane.wait_until(lambda: self.pane.screen().strip(), "a prompt")
        if self.fish:
            self.run(FISH_PROMPT)
        self.run(load % q(dirpick))
        if vi:
            self.run(vi)
        self.run("cd %s; echo rea''dy" % q(ws.path("start")))
        self.pane.wait_for("ready")

    def run(self, line):
        self.pane.text(line)
        self.pane.keys("Enter")

    def picker(self, typed, cursor_left):
        """Types the line, moves the cursor, presses the key: the picker's
        tree is up."""
        self.pane.text(typed)
        self.pane.wait_for(typed[-20:])
        for _ in range(cursor_left):
            self.pane.keys("Left")
        self.pane.keys(self.key)
        self.pane.wait_for("Selected path is C:\\", timeout=30)

    def ran(self, path):
        """What the line wrote to path, once it ran."""
        try:
            return wait_for_file(path).decode().strip()
        except AssertionError as e:
            raise AssertionError("%s; the screen:\n%s"
                                 % (e, self.pane.screen())) from None

    def back_at_the_shell(self, folder, line):
        """The shell's screen, with the prompt naming folder and the
        command line holding line."""
        self.pane.wait_until(lambda: self.pane.display("#{alternate_on}")
                             == "0", "the shell's screen")
        # (fish's vi mode shows its mode first: "[I] ")
        prompt = re.compile(r"^(\[[A-Z]\] )?\[%s\]\S* %s$" % (
                                                 re.escape(folder),
                                                 re.escape(line)), re.M)
        self.pane.wait_until(
            lambda: prompt.search(self.pane.screen().rstrip()),
            "the prompt in %s with %r" % (folder, line))


def main(dirpick, name):
    ws = Workspace()
    try:
        for folder in ("start", "tree/alpha", "tree/beta"):
            ws.dir(folder)
        start, alpha = ws.path("start"), ws.path("tree/alpha")
        shell = Shell(ws, dirpick, name)
        # Esc and Ctrl-C: the line back as typed, still in the start folder.
        for n, leave in enumerate(("Escape", "C-c")):
            out = ws.path("kept%d" % n)
            typed = "pwd > %s; true tail" % q(out)
            shell.picker(typed, 4)
            shell.pane.keys(leave)
            shell.back_at_the_shell("start", typed)
            shell.pane.text("X")
            shell.back_at_the_shell("start", typed[:-4] + "Xtail")
            shell.pane.keys("Enter")
            got = shell.ran(out)
            assert got == start, (leave, got)
        # Enter on alpha: the shell is there, the prompt says so, the line
        # and cursor are as typed; the line then runs there.
        here, there = ws.path("here"), ws.path("there")
        typed = "pwd > %s; cd -; pwd > %s; true tail" % (q(here), q(there))
        shell.picker(typed, 4)
        shell.pane.keys("Down")
        shell.pane.wait_for("Selected path is C:\\alpha")
        shell.pane.keys("Enter")
        shell.back_at_the_shell("alpha", typed)
        shell.pane.text("X")
        shell.back_at_the_shell("alpha", typed[:-4] + "Xtail")
        shell.pane.keys("Enter")
        assert shell.ran(here) == alpha
        assert shell.ran(there) == start
        print("ok", name)
    finally:
        ws.close()


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2])
