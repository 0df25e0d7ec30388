"""Every option dirpick --help lists has an entry of its own in the man
page: a .TP item whose heading names it.

Usage: man_page_test.py DIRPICK MAN_PAGE"""

import re
import subprocess
import sys


def headings(page):
    """The heading line of each .TP item, as plain text."""
    lines = page.splitlines()
    for i, line in enumerate(lines[:-1]):
        if line.strip() == ".TP":
            text = re.sub(r"^\.[A-Z]+\s*", "", lines[i + 1])
            text = re.sub(r"\\f[BIRP]", "", text).replace("\\-", "-")
            yield text.replace('"', "")


def main(dirpick, man_page):
    helptext = subprocess.run([dirpick, "--help"], capture_output=True,
                              text=True, check=True).stdout
    options = sorted(set(re.findall(r"(--[a-z0-9-]+)", helptext)))
    assert options, "no option found in --help"
    with open(man_page) as f:
        named = set()
        for heading in headings(f.read()):
            named.update(re.findall(r"(--[a-z0-9-]+)", heading))
    missing = [o for o in options if o not in named]
    assert not missing, ("options of --help without an entry in %s: %s"
                         % (man_page, missing))
    print("%d options, each with its entry in the man page" % len(options))


if __name__ == "__main__":
    main(*sys.argv[1:])
