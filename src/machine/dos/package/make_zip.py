#!/usr/bin/env python3
"""The DOS package: a zip of DIRPICK.COM with README.TXT, DIRPICK.LSM and
LICENSE.TXT, the texts in code page 437 with CR LF line ends.

    make_zip.py --com DIRPICK.COM --version 1.0.0 --license LICENSE --out FILE.zip

The texts are written in UTF-8 beside this script; @VERSION@ and @DATE@
(the date of SOURCE_DATE_EPOCH, else today, UTC) are filled in. Every
member gets the same fixed time, so the zip depends only on its contents.
"""
import argparse
import datetime
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def dos_text(text, version, date):
    """UTF-8 text as a DOS text file: code page 437, CR LF, no tabs."""
    text = text.replace("@VERSION@", version).replace("@DATE@", date)
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return ("\r\n".join(lines) + "\r\n").encode("cp437")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--com", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--license", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", datetime.datetime.now().timestamp()))
    when = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
    date = when.strftime("%Y-%m-%d")
    members = [("DIRPICK.COM", open(args.com, "rb").read())]
    for name, source in (("README.TXT", os.path.join(HERE, "README.TXT")),
                         ("DIRPICK.LSM", os.path.join(HERE, "DIRPICK.LSM")),
                         ("LICENSE.TXT", args.license)):
        with open(source, encoding="utf-8") as f:
            members.append((name, dos_text(f.read(), args.version, date)))
    stamp = (max(when.year, 1980), when.month, when.day, when.hour, when.minute,
             when.second // 2 * 2)
    with zipfile.ZipFile(args.out + ".part", "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members:
            info = zipfile.ZipInfo(name, stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS
            info.external_attr = 0x20  # archive bit, as DOS tools set it
            z.writestr(info, data)
    os.replace(args.out + ".part", args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
