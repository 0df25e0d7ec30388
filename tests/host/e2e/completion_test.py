"""Tab in real interactive bash, zsh and fish (tmux): dirpick with its
installed completion file, and the function --init prints (dp, and a name
given with --cmd) with the completion --init sets up (in zsh also with the
function loaded before compinit), at every kind of
word position: options, their values, the program's words and the start
folder. Any error text in the pane fails the test. Each file also names
every option dirpick --help lists.

Usage: completion_test.py DIRPICK COMPLETIONS_DIR SHELL"""

import os
import re
import shlex
import subprocess
import sys

from tmux_pane import Pane, Workspace

FILES = {"bash": "dirpick.bash", "zsh": "_dirpick", "fish": "dirpick.fish"}

# What the shells print when a completion goes wrong: zsh's
# "function:line: message", bash's and fish's own errors.
ERRORS = re.compile(r"^\S+:\d+: |bad option|command not found|not found|"
                    r"unknown|syntax error|parse error|error:|^(bash|fish): ",
                    re.IGNORECASE | re.MULTILINE)


def start(shell, dirpick_dir):
    path = "%s:%s" % (dirpick_dir, os.environ["PATH"])
    return "env PATH=%s PS1='$ ' %s" % (shlex.quote(path), {
        "bash": "bash --norc --noprofile -i", "zsh": "zsh -f -i",
        "fish": "fish --no-config -i"}[shell])


def loads(shell, folder, dirpick):
    """How each shell gets its completions: the completion file as it is
    installed, then (for the function) --init alone."""
    q = shlex.quote
    file_line = {
        "bash": "source %s" % q(os.path.join(folder, FILES["bash"])),
        "zsh": "fpath=(%s $fpath); autoload -U compinit; compinit -u"
               % q(folder),
        "fish": "source %s" % q(os.path.join(folder, FILES["fish"])),
    }[shell]
    init = {
        "bash": 'eval "$(%s --init bash)"; eval "$(%s --init bash --cmd pick)"',
        "zsh": 'autoload -U compinit; compinit -u; eval "$(%s --init zsh)"; '
               'eval "$(%s --init zsh --cmd pick)"',
        "fish": "%s --init fish | source; %s --init fish --cmd pick | source",
    }[shell] % (q(dirpick), q(dirpick))
    loaded = [("dirpick", file_line), ("dp", init), ("pick", None)]
    if shell == "zsh":
        # The function above compinit, as in a ~/.zshrc that calls
        # compinit anywhere: Tab works from the first prompt on.
        loaded.append(("dp", 'eval "$(%s --init zsh)"; autoload -U '
                             'compinit; compinit -u' % q(dirpick)))
    return loaded


def cases(root):
    """(typed after the command, text the pane shows after Tab)."""
    return [
        (" --in", "--init"),
        (" --init ", "posix"),
        (" --", "--follow"),  # every option listed
        (" --adapter ", "vga"),
        (" --color=", "always"),
        (" --rows ", "43"),
        (" %s/cho" % root, "/chosen_one/"),
        (" --drive C=%s/cho" % root, "C=%s/chosen_one/" % root),
        (" /q+ %s/chosen_one/in" % root, "/chosen_one/inner/"),
        (" --follow --rows 25 %s/cho" % root, "/chosen_one/"),
        (" ", ""),  # nothing typed: words and folders, no error
        (" -- ", ""),
    ]


def check_files_name_every_option(dirpick, folder, shell):
    helptext = subprocess.run([dirpick, "--help"], capture_output=True,
                              text=True, check=True).stdout
    options = set(re.findall(r"(--[a-z0-9-]+)", helptext))
    with open(os.path.join(folder, FILES[shell])) as f:
        text = f.read()
    missing = sorted(o for o in options
                     if o not in text and o[2:] not in text)
    assert not missing, ("options missing from %s: %s (add them there)"
                         % (FILES[shell], missing))


def press_tab(pane, shell, command, typed, expected):
    pane.text(command + typed)
    # bash lists the choices on a second Tab; zsh and fish on the first.
    pane.keys("Tab", "Tab") if shell == "bash" else pane.keys("Tab")
    screen = pane.wait_for(expected) if expected else None
    # Let the shell finish whatever it prints for this Tab: a line typed
    # after it comes back on the screen only once the shell reads again.
    pane.keys("C-e")
    pane.text(" #done")
    screen = pane.wait_for("#done")
    errors = ERRORS.findall(screen)
    assert not errors, ("error text after Tab on %r" % (command + typed),
                        screen)
    # An empty line and a clear screen for the next case (a shell that
    # is still drawing may miss the first Ctrl-L).
    pane.keys("C-e", "C-u")
    for _ in range(20):
        pane.keys("C-l")
        try:
            pane.wait_until(lambda: "#done" not in pane.screen(),
                            "a clear screen", timeout=0.5)
            return
        except AssertionError:
            pass
    raise AssertionError("the screen was not cleared:\n" + pane.screen())


def main(dirpick, folder, shell):
    check_files_name_every_option(dirpick, folder, shell)
    ws = Workspace()
    try:
        os.makedirs(ws.path("chosen_one/inner"))
        for command, load in loads(shell, folder, dirpick):
            if load is not None:  # "pick" goes on in the pane of "dp"
                if ws.panes:
                    ws.panes.pop().close()
                pane = Pane(start(shell, os.path.dirname(dirpick)),
                            width=160, height=40)
                ws.panes.append(pane)
                pane.wait_until(lambda: pane.screen().strip(), "a prompt")
                pane.text("cd %s; %s; echo load''ed" %
                          (shlex.quote(ws.root), load))
                pane.keys("Enter")
                screen = pane.wait_for("loaded")
                assert not ERRORS.findall(screen), ("loading", screen)
                pane.keys("C-l")
            for typed, expected in cases(ws.root):
                press_tab(pane, shell, command, typed, expected)
            print("ok", shell, command)
    finally:
        ws.close()


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
         sys.argv[3])
