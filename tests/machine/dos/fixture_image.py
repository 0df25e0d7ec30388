#!/usr/bin/env python3
"""Turns a dirpick fixture into FAT images for DOSBox.

One image per drive of the fixture, made with mkfs.fat and filled with
mtools in the fixture's order: a FAT directory lists its entries in the
order they were made, which is the order the directory search returns, as
the fixture means it. Attribute bytes are set with mattrib and checked
afterwards by reading the image's directory entries back.

A drive of up to 2,400 entries becomes a FAT12 floppy (1.44 or 2.88 MB);
a bigger one a hard disk: a partition table and one FAT16 partition with
512-byte clusters, on a disk of 16 heads and 63 sectors a track
(hard_disk_geometry gives DOSBox's imgmount -size for it).

A drive can also be made as what DOS meets besides a disk: an ISO 9660
image of a CD-ROM (genisoimage, mounted with imgmount -t iso), whose
directories list their entries sorted by name, and a host folder mounted
as a drive (DOSBox's mount), which DOSBox lists sorted by name too: the
fixture must then give each directory's entries in that order.

    fixture_image.py FIXTURE OUTDIR      writes OUTDIR/<letter>.img
"""
import os
import shutil
import struct
import subprocess
import sys
from dataclasses import dataclass, field

MTOOLS_ENV = dict(os.environ, MTOOLS_SKIP_CHECK="1", MTOOLS_NO_VFAT="1")
ATTR_FLAGS = {0x01: "r", 0x02: "h", 0x04: "s", 0x20: "a"}


class FixtureError(Exception):
    pass


@dataclass
class Entry:
    kind: str  # "dir" or "file"
    path: str  # without the drive: "TOOLS\\BIN"
    attr: int


@dataclass
class Drive:
    letter: str
    entries: list = field(default_factory=list)
    ready: bool = True
    cd: str = ""  # without the drive and the leading backslash


@dataclass
class Fixture:
    drives: dict = field(default_factory=dict)  # letter -> Drive, in order
    current: str = ""


def _split(where, path):
    if len(path) < 3 or path[1] != ":" or path[2] != "\\" or not path[0].isalpha():
        raise FixtureError(f"{where}: '{path}' is not a path like C:\\NAME")
    return path[0].upper(), path[3:]


def parse_fixture(text, name="fixture"):
    fixture = Fixture()

    def drive(letter):
        if letter not in fixture.drives:
            fixture.drives[letter] = Drive(letter)
        return fixture.drives[letter]

    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].split()
        if not line:
            continue
        where = f"{name}:{number}"
        kind = line[0]
        if kind in ("dir", "file"):
            letter, path = _split(where, line[1])
            attr = int(line[2], 16) if len(line) > 2 else (0x10 if kind == "dir" else 0x20)
            if (kind == "dir") != bool(attr & 0x10) or attr & 0xC8:
                raise FixtureError(f"{where}: attribute {attr:02X} cannot be made with mtools")
            drive(letter).entries.append(Entry(kind, path, attr))
        elif kind in ("drive", "notready", "current"):
            letter = line[1][0].upper()
            if kind == "current":
                fixture.current = letter
            elif kind == "notready":
                drive(letter).ready = False
            else:
                drive(letter)
        elif kind == "cd":
            letter, path = _split(where, line[1])
            drive(letter).cd = path
        else:
            raise FixtureError(f"{where}: unknown line kind '{kind}'")
    if not fixture.current and fixture.drives:
        fixture.current = next(iter(fixture.drives))
    return fixture


def _mtools(*args):
    done = subprocess.run(args, env=MTOOLS_ENV, capture_output=True, text=True)
    if done.returncode != 0:
        raise FixtureError(f"{' '.join(args)}: {done.stderr.strip()}")


def _msdos(path):
    return "::/" + path.replace("\\", "/")


FLOPPY_ENTRIES = 2400
HEADS, TRACK_SECTORS = 16, 63
PARTITION_START = TRACK_SECTORS  # sectors before the FAT16 partition


def _size_kib(drive):
    # Every directory takes at least one 512-byte cluster (1.44 MB) or one
    # 1024-byte cluster (2.88 MB); files are empty.
    return 1440 if len(drive.entries) < FLOPPY_ENTRIES else 2880


def hard_disk_geometry(image):
    """imgmount's -size for a hard disk image made here, or None for a
    floppy."""
    cylinder = HEADS * TRACK_SECTORS * 512
    if not image.endswith(".img"):
        return None
    size = os.path.getsize(image)
    if size <= 2880 * 1024:
        return None
    return f"512,{TRACK_SECTORS},{HEADS},{size // cylinder}"


def _make_hard_disk(drive, image):
    """A partition table with one FAT16 partition, big enough for one
    512-byte cluster per entry, its 32 bytes in the parent directory and
    the FATs (at most 65,524 clusters: about 57,000 entries)."""
    sectors = len(drive.entries) * 9 // 8 + 4096
    cylinders = -(-(sectors + PARTITION_START) // (HEADS * TRACK_SECTORS))
    total = cylinders * HEADS * TRACK_SECTORS
    size = (total - PARTITION_START) & ~1

    def chs(lba):
        c, rest = divmod(lba, HEADS * TRACK_SECTORS)
        h, s = divmod(rest, TRACK_SECTORS)
        return bytes([h, (c >> 2 & 0xC0) | (s + 1), c & 0xFF])

    mbr = bytearray(512)
    mbr[446:462] = (bytes([0x80]) + chs(PARTITION_START) + bytes([0x06])
                    + chs(PARTITION_START + size - 1)
                    + struct.pack("<II", PARTITION_START, size))
    mbr[510:512] = b"\x55\xaa"
    with open(image, "wb") as f:
        f.write(mbr)
        f.truncate(total * 512)
    subprocess.run(["mkfs.fat", "-F", "16", "-s", "1", "-g", f"{HEADS}/{TRACK_SECTORS}",
                    "-h", str(PARTITION_START), f"--offset={PARTITION_START}",
                    "-M", "0xF8", image, str(size // 2)], check=True, capture_output=True)
    return f"{image}@@{PARTITION_START * 512}"


def build_image(drive, image):
    if os.path.exists(image):
        os.remove(image)
    if len(drive.entries) < FLOPPY_ENTRIES:
        subprocess.run(["mkfs.fat", "-C", "-F", "12", image, str(_size_kib(drive))],
                       check=True, capture_output=True)
        target = image
    else:
        target = _make_hard_disk(drive, image)
    empty = image + ".empty"
    open(empty, "wb").close()
    try:
        # Consecutive entries of one kind go in one call, in order.
        run = []
        for entry in drive.entries + [None]:
            if run and (entry is None or entry.kind != run[0].kind):
                if run[0].kind == "dir":
                    _mtools("mmd", "-i", target, *[_msdos(e.path) for e in run])
                else:
                    for e in run:
                        _mtools("mcopy", "-i", target, empty, _msdos(e.path))
                run = []
            if entry is not None:
                run.append(entry)
        # One call for each set of flags, a few hundred names at a time.
        by_flags = {}
        for entry in drive.entries:
            wanted = entry.attr & 0x27
            flags = tuple(("+" if wanted & bit else "-") + flag for bit, flag in ATTR_FLAGS.items())
            by_flags.setdefault(flags, []).append(_msdos(entry.path))
        for flags, paths in by_flags.items():
            for at in range(0, len(paths), 500):
                _mtools("mattrib", "-i", target, *flags, *paths[at:at + 500])
    finally:
        os.remove(empty)
    check_image(drive, image)


# ---- reading the image back, to prove order and attributes ----

def _read_fat(image):
    data = open(image, "rb").read()
    if hard_disk_geometry(image):
        data = data[PARTITION_START * 512:]
    bps, spc, reserved, fats, root_entries, small_total = struct.unpack_from("<HBHBHH", data, 11)
    sectors_per_fat = struct.unpack_from("<H", data, 22)[0]
    total = small_total or struct.unpack_from("<I", data, 32)[0]
    fat = data[reserved * bps:(reserved + sectors_per_fat) * bps]
    root = (reserved + fats * sectors_per_fat) * bps
    first_data = root + root_entries * 32
    cluster_size = spc * bps
    fat16 = (total * bps - first_data) // cluster_size >= 4085

    def chain(cluster):
        while 2 <= cluster < (0xFFF8 if fat16 else 0xFF8):
            yield first_data + (cluster - 2) * cluster_size
            if fat16:
                cluster = struct.unpack_from("<H", fat, cluster * 2)[0]
            else:
                pair = struct.unpack_from("<H", fat, cluster * 3 // 2)[0]
                cluster = pair >> 4 if cluster & 1 else pair & 0xFFF

    def entries(offsets, size):
        for start in offsets:
            for at in range(start, start + size, 32):
                raw = data[at:at + 32]
                if raw[0] == 0:
                    return
                if raw[0] == 0xE5 or raw[11] == 0x0F:
                    continue
                name = raw[0:8].decode("ascii").rstrip()
                ext = raw[8:11].decode("ascii").rstrip()
                yield (name + "." + ext if ext else name), raw[11], struct.unpack_from("<H", raw, 26)[0]

    def listing(path, offsets, size):
        for name, attr, cluster in entries(offsets, size):
            if name in (".", ".."):
                continue
            full = path + "\\" + name if path else name
            yield full, attr
            if attr & 0x10:
                yield from listing(full, list(chain(cluster)), cluster_size)

    return listing("", [root], root_entries * 32)


def check_image(drive, image):
    found = list(_read_fat(image))
    by_parent = {}
    for path, attr in found:
        by_parent.setdefault(path.rpartition("\\")[0], []).append((path, attr))
    wanted = {}
    for e in drive.entries:
        wanted.setdefault(e.path.rpartition("\\")[0], []).append((e.path, e.attr))
    if by_parent != wanted:
        raise FixtureError(f"image {image} does not hold drive {drive.letter}: "
                           f"found {found}")


def _check_sorted(drive, what):
    """Within each directory, the entries in the order DOS gets them from
    a CD-ROM or from DOSBox's host folders: by name."""
    seen = {}
    for entry in drive.entries:
        parent, _, name = entry.path.rpartition("\\")
        last = seen.get(parent)
        if last is not None and name < last:
            raise FixtureError(f"{drive.letter}: as {what}, {parent or 'the root'} lists its "
                               f"entries by name: {name} cannot come after {last}")
        seen[parent] = name


# A file in every directory of a host folder: DOSBox-X's file system is
# made of files (run.js), so a directory without one would not be there.
KEEP = "KEEP"


def build_folder(drive, folder):
    """The drive's entries as a folder of the host (empty files)."""
    os.makedirs(folder, exist_ok=True)
    for entry in drive.entries:
        path = os.path.join(folder, *entry.path.split("\\"))
        if entry.kind == "dir":
            os.makedirs(path, exist_ok=True)
            open(os.path.join(path, KEEP), "wb").close()
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "wb").close()


def build_iso(drive, image):
    """An ISO 9660 image (level 1: 8.3 names, upper case) of the drive's
    entries; a CD-ROM's directories are read-only whatever the fixture
    says, so it gives the attributes DOS reports for them."""
    _check_sorted(drive, "a CD-ROM")
    folder = image + ".tree"
    build_folder(drive, folder)
    done = subprocess.run(["genisoimage", "-quiet", "-V", f"DRIVE_{drive.letter}",
                           "-o", image, folder], capture_output=True, text=True)
    shutil.rmtree(folder, ignore_errors=True)
    if done.returncode != 0:
        raise FixtureError(f"genisoimage: {done.stderr.strip()}")


def build_images(fixture, outdir, kinds=None):
    """Builds an image for every ready drive; returns {letter: image}.
    kinds: letter -> "iso" (a CD-ROM image, .iso) or "folder" (a host
    folder, mounted as it is); FAT images for the others."""
    os.makedirs(outdir, exist_ok=True)
    kinds = kinds or {}
    images = {}
    for letter, drive in fixture.drives.items():
        if not drive.ready:
            continue
        kind = kinds.get(letter, "fat")
        if kind == "iso":
            image = os.path.join(outdir, f"{letter.lower()}.iso")
            build_iso(drive, image)
        elif kind == "folder":
            _check_sorted(drive, "a host folder")
            image = os.path.join(outdir, f"{letter.lower()}.dir")
            build_folder(drive, image)
        else:
            image = os.path.join(outdir, f"{letter.lower()}.img")
            build_image(drive, image)
        images[letter] = image
    return images


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            fixture = parse_fixture(f.read(), argv[1])
        for letter, image in build_images(fixture, argv[2]).items():
            print(f"{letter}: {image}")
    except (FixtureError, OSError) as error:
        print(f"fixture_image: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
