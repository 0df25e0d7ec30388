"""A ~/.local install as the README's quick start makes it, in a scratch
HOME with PATH as a fresh login has it (~/.local/bin not on it): after the
quick start's one step for man, "man dirpick" shows the page; bash (with
bash-completion) and fish find the installed completion files.

Usage: local_install_test.py BUILD_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile

# The quick start's step for the manual (README.md), run as it is there.
MAN_STEP = 'echo "MANDATORY_MANPATH $HOME/.local/share/man" >> ~/.manpath'


def main(build):
    home = tempfile.mkdtemp(prefix="dirpick-home-")
    try:
        subprocess.run(["cmake", "--install", build, "--prefix",
                        os.path.join(home, ".local")], check=True,
                       capture_output=True)
        env = {"HOME": home, "PATH": "/usr/local/bin:/usr/bin:/bin",
               "LANG": "C.UTF-8", "MANPAGER": "cat", "MANWIDTH": "80"}

        def sh(command, shell="sh"):
            return subprocess.run([shell, "-c", command], env=env, cwd=home,
                                  capture_output=True, text=True)

        assert sh(MAN_STEP).returncode == 0
        where = sh("man -w dirpick")
        assert where.stdout.strip() == os.path.join(
            home, ".local/share/man/man1/dirpick.1"), (where.stdout,
                                                        where.stderr)
        page = sh("man dirpick")
        assert page.returncode == 0, page.stderr
        assert "pick a folder in a full-screen tree" in page.stdout, page.stdout

        # bash-completion finds ~/.local's file by the command's name.
        loaded = sh("source /usr/share/bash-completion/bash_completion; "
                    "_completion_loader dirpick; complete -p dirpick", "bash")
        assert "complete -F _dirpick dirpick" in loaded.stdout, (
            loaded.stdout, loaded.stderr)

        # fish looks in ~/.local/share/fish/vendor_completions.d for a
        # command on PATH.
        env["PATH"] = os.path.join(home, ".local/bin") + ":" + env["PATH"]
        offered = sh("complete -C 'dirpick --in'", "fish")
        assert offered.stdout.startswith("--init"), (offered.stdout,
                                                     offered.stderr)
        print("ok man page and completions of a ~/.local install")
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
