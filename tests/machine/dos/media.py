#!/usr/bin/env python3
"""DIRPICK.COM on drives DOS meets besides a disk, screen for screen as on
the emulated PC (fixtures/media.fix).

    media.py --build DIR --emulator dosbox|dosbox-x CASE [--out DIR]

CASE:
  cdrom    D: is an ISO 9660 image (genisoimage) mounted with imgmount
           -t iso: a CD-ROM, whose directories are read-only; F10 D, down
           to TOOLS\\BIN, Enter;
  folder   D: is a host folder (DOSBox's mount): the same keys;
  fat      D: is the FAT image the matrix uses, its directories 31h;
  subst    E: is SUBST E: C:\\WORK, C: a host folder (DOSBox-X's SUBST
           takes only those; DOSBox 0.74 has no SUBST, the case is
           skipped): F10 E, NOTES, Enter.
Exit status 0 when the machines agree, 1 when not, 2 when a run failed,
77 when the emulator has no SUBST or crashed in every SUBST session.
"""
import argparse
import os
import sys
import tempfile

import conform
import dosbox_run as dr
import fixture_image

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "fixtures", "media.fix")
D_KEYS = "F10 d Down Down Down Down Down Enter"
CASES = {  # kinds of drive, DOS commands before the program, keys
    "cdrom": ({"D": "iso"}, (), D_KEYS),
    "folder": ({"D": "folder"}, (), D_KEYS),
    "fat": ({}, (), D_KEYS),
    "subst": ({"C": "folder"}, ("SUBST E: C:\\WORK",), "F10 e Down Enter"),
}
NO_SUBST = 77
# DOSBox-X's WebAssembly build now and then crashes in a session with a
# SUBST drive ("RuntimeError: unreachable", "null function or function
# signature mismatch"), the program's run done or not: such a session is
# run again, up to five times in all; when every one crashed (under a
# heavy load it can), the case is skipped, saying so: the emulator, not
# the program, gave no answer.
CRASHES = ("RuntimeError",)
TRIES = 5


def subst_fixture(workdir):
    """The emulated PC's E: is the same folder, a drive of its own."""
    text = open(FIXTURE, encoding="utf-8").read()
    lines = [line for line in text.splitlines() if line.startswith("dir C:\\WORK\\")]
    extra = [line.replace("dir C:\\WORK\\", "dir E:\\") for line in lines]
    path = os.path.join(workdir, "subst.fix")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n".join(extra) + "\n")
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, required=True)
    parser.add_argument("--emu", help="dirpick-emu (default: in the build folder)")
    parser.add_argument("--out", help="keep the runs here")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    if args.case == "subst" and args.emulator == "dosbox":
        print("media subst (dosbox): DOSBox 0.74 has no SUBST: skipped")
        return NO_SUBST
    kinds, before, keys = CASES[args.case]
    work = args.out or tempfile.mkdtemp(prefix=f"dirpick-media-{args.case}-")
    os.makedirs(work, exist_ok=True)
    try:
        fixture = subst_fixture(work) if args.case == "subst" else FIXTURE
        for attempt in range(1, TRIES + 1):
            try:
                problems, _ = conform.conform(
                    args.build, f"media_{args.case}", "vgaonly",
                    os.path.join(work, f"run{attempt}"), emu=args.emu, emulator=args.emulator,
                    scenario=["--fixture", fixture, "--keys", keys], kinds=kinds,
                    before=before, dos_fixture=FIXTURE)
                break
            except dr.RunError as error:
                crashed = before and any(c in str(error) for c in CRASHES)
                if not crashed:
                    raise
                print(f"DOSBox-X crashed (try {attempt}): {str(error).splitlines()[0]}")
                if attempt == TRIES:
                    print(f"media {args.case} ({args.emulator}): the emulator crashed in "
                          f"every one of {TRIES} sessions: skipped")
                    return NO_SUBST
    except (dr.RunError, fixture_image.FixtureError, OSError) as error:
        print(f"media {args.case} ({args.emulator}): {error}", file=sys.stderr)
        return 2
    return dr.finish(f"media {args.case} ({args.emulator})", problems, work, args.out, "matches")


if __name__ == "__main__":
    sys.exit(main())
