#!/usr/bin/env python3
"""KEYFEED refuses a script whose snapshots do not fit, at once and with
the reason, instead of leaving the program to wait for keys until the
emulator's time limit.

    keyfeed_refusal.py --build DIR --emulator dosbox|dosbox-x

Two scripts: 200 keys on 50 rows (about 1.6 MB of snapshots, more than
one DOS request can ask for) and 160 keys on 25 rows (about 630 KB, more
than a 640 KB machine has free): each run must end with KEYFEED's message
(what the script needs, what is free) well within a minute. Exit status 0
when both do, 1 when not.
"""
import argparse
import os
import sys
import time

import dosbox_run as dr

FIXTURE = os.path.join(dr.SOURCE, "tests", "scenarios", "fixtures", "worked.fix")
CASES = [(200, ["/50"]), (160, [])]  # keys, DIRPICK's words


def refused(build, emulator, keys, words):
    start = time.monotonic()
    try:
        dr.run_dos(os.path.join(build, "src/machine/dos/DIRPICK.COM"),
                   os.path.join(build, "tests/machine/dos/KEYFEED.COM"), FIXTURE,
                   keys=" ".join(["Down", "Up"] * (keys // 2)), words=words,
                   machine="vgaonly", timeout=120, emulator=emulator)
    except dr.RunError as error:
        took = time.monotonic() - start
        print(f"{error} ({took:.1f} s)")
        return (f"a script of {keys} keys needs" in str(error)
                and "KB are free" in str(error) and took < 60)
    print(f"a script of {keys} keys was taken")
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, required=True)
    args = parser.parse_args()
    held = all([refused(args.build, args.emulator, keys, words) for keys, words in CASES])
    print(f"keyfeed_refusal ({args.emulator}): {'refused at once' if held else 'not refused'}")
    return 0 if held else 1


if __name__ == "__main__":
    sys.exit(main())
