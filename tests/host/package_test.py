"""The Debian package: cpack -G DEB from the build folder, lintian with no
error or warning, installed with dpkg --root into a scratch root, and the
installed program run (--version, --init bash); the completions, the
compressed man page, the copyright file and the changelog are in it.

Usage: package_test.py BUILD_DIR"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile


def run(*args, **kw):
    return subprocess.run(list(args), check=True, capture_output=True,
                          text=True, **kw)


def main(build):
    scratch = tempfile.mkdtemp(prefix="dirpick-package-")
    try:
        out = os.path.join(scratch, "out")
        run("cpack", "-G", "DEB", "-B", out, "--config",
            os.path.join(build, "CPackConfig.cmake"))
        (deb,) = glob.glob(os.path.join(out, "dirpick_*.deb"))
        report = subprocess.run(["lintian", "--fail-on", "error,warning",
                                 deb], capture_output=True, text=True)
        assert report.returncode == 0, report.stdout + report.stderr
        tags = [line for line in report.stdout.splitlines()
                if line[:2] in ("E:", "W:")]
        assert not tags, tags

        root = os.path.join(scratch, "root")
        for d in ("var/lib/dpkg/info", "var/lib/dpkg/updates"):
            os.makedirs(os.path.join(root, d))
        open(os.path.join(root, "var/lib/dpkg/status"), "w").close()
        # The scratch root has no libc or ncurses of its own: the host's
        # are used to run the program, so dependencies are not checked.
        run("dpkg", "--root=" + root, "--force-depends", "--force-not-root",
            "--log=/dev/null", "-i", deb)
        program = os.path.join(root, "usr/bin/dirpick")
        version = run(program, "--version").stdout
        assert version.startswith("dirpick "), version
        function = run(program, "--init", "bash").stdout
        assert "dp() {" in function, function
        run("bash", "-n", "-c", function)
        for path in ("usr/share/man/man1/dirpick.1.gz",
                     "usr/share/doc/dirpick/copyright",
                     "usr/share/doc/dirpick/changelog.gz",
                     "usr/share/bash-completion/completions/dirpick",
                     "usr/share/zsh/vendor-completions/_dirpick",
                     "usr/share/fish/vendor_completions.d/dirpick.fish"):
            assert os.path.isfile(os.path.join(root, path)), path
        info = run("dpkg-deb", "--info", deb).stdout
        assert "Description: full-screen" in info, info
        assert " shell function for bash" in info, "extended description"
        print("ok package", os.path.basename(deb))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
