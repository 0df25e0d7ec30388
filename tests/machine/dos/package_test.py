#!/usr/bin/env python3
"""The DOS package as a DOS user gets it: the zip holds DIRPICK.COM,
README.TXT, DIRPICK.LSM and LICENSE.TXT; the texts are code page 437 with
CR LF line ends and carry the project's version; unpacked with mtools onto
a 1.44 MB floppy image, the .COM runs from that floppy as A: and matches
the emulated PC on a scenario.

    package_test.py --build DIR --zip FILE --version X.Y.Z [--emulator dosbox|dosbox-x]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

import conform
import dosbox_run as dr

MEMBERS = ["DIRPICK.COM", "README.TXT", "DIRPICK.LSM", "LICENSE.TXT"]
SCENARIO = "typical"  # Down Down Enter: the shell ends in C:\TOOLS


def check_text(name, data, problems):
    """A DOS text file: every line ends in CR LF, code page 437 only."""
    lines = data.split(b"\r\n")
    if lines[-1] != b"":
        problems.append(f"{name}: the last line has no CR LF")
    if any(b"\n" in line or b"\r" in line for line in lines):
        problems.append(f"{name}: a line end other than CR LF")
    text = data.decode("cp437")
    if "\t" in text:
        problems.append(f"{name}: a tab")
    return text


def check_zip(path, version, problems):
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        if sorted(names) != sorted(MEMBERS):
            problems.append(f"members {names}, expected {MEMBERS}")
        data = {n: z.read(n) for n in names}
    texts = {n: check_text(n, data[n], problems) for n in names if n != "DIRPICK.COM"}
    readme, lsm = texts.get("README.TXT", ""), texts.get("DIRPICK.LSM", "")
    if f"DIRPICK {version}" not in readme:
        problems.append(f"README.TXT does not name version {version}")
    if "\u251c\u2500\u2500" not in readme:  # the tree glyphs, read as code page 437
        problems.append("README.TXT shows no tree in code page 437 line glyphs")
    for words in ("Enter", "Esc", "F10", "/Q+", "/50", "255", "386", "DOS 3.1", "XMS"):
        if words not in readme:
            problems.append(f"README.TXT says nothing of {words}")
    lsm_lines = lsm.splitlines()
    fields = dict(l.split(":", 1) for l in lsm_lines if ":" in l and not l.startswith(" "))
    if not lsm_lines or lsm_lines[0] != "Begin3" or lsm_lines[-1] != "End":
        problems.append("DIRPICK.LSM is not Begin3 ... End")
    if fields.get("Version", "").strip() != version:
        problems.append(f"DIRPICK.LSM Version {fields.get('Version')!r}, expected {version}")
    for field in ("Title", "Entered-date", "Description", "Platforms", "Copying-policy"):
        if not fields.get(field, "").strip():
            problems.append(f"DIRPICK.LSM has no {field}")
    return data


def make_floppy(zip_path, image, unpacked):
    """The zip unpacked, then copied onto a fresh FAT12 floppy with mtools."""
    with zipfile.ZipFile(zip_path) as z:
        z.extractall(unpacked)
    subprocess.run(["mkfs.fat", "-C", image, "1440"], check=True, capture_output=True)
    env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
    for name in MEMBERS:
        subprocess.run(["mcopy", "-i", image, os.path.join(unpacked, name), "::/" + name],
                       check=True, capture_output=True, env=env)
    listing = subprocess.run(["mdir", "-b", "-i", image, "::/"], check=True,
                             capture_output=True, text=True, env=env).stdout
    return sorted(os.path.basename(l.strip()) for l in listing.splitlines() if l.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--emulator", choices=dr.EMULATORS, default="dosbox")
    args = parser.parse_args()
    problems = []
    data = check_zip(args.zip, args.version, problems)
    com = os.path.join(args.build, "src/machine/dos/DIRPICK.COM")
    if data.get("DIRPICK.COM") != open(com, "rb").read():
        problems.append("the zip's DIRPICK.COM is not the one built")
    work = tempfile.mkdtemp(prefix="dirpick-package-")
    try:
        image = os.path.join(work, "floppy.img")
        on_floppy = make_floppy(args.zip, image, os.path.join(work, "unpacked"))
        if on_floppy != sorted(MEMBERS):
            problems.append(f"the floppy holds {on_floppy}")
        differences, _ = conform.conform(args.build, SCENARIO, "vgaonly",
                                         out=os.path.join(work, "run"), emulator=args.emulator,
                                         floppy=image)
        problems += differences
    except (dr.RunError, OSError, subprocess.CalledProcessError) as error:
        problems.append(f"the run from the floppy failed: {error}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for problem in problems:
        print(problem)
    print(f"the package ({args.emulator}): {'ok' if not problems else f'{len(problems)} problems'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
