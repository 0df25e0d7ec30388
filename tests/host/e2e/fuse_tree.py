"""A small FUSE file system for the tests: a fixed tree of folders that
answers normally, slowly, or not at all, as a control file says.

Usage: fuse_tree.py MOUNTPOINT CONTROL FOLDER...

Each FOLDER is a path inside the file system ("a", "a/b"); the folders
above it are there too. CONTROL is a file outside the mount, read at every
call: "ok" answers at once, "slow MS" answers each call after MS
milliseconds, "dead" answers nothing until the file says otherwise (the
calls waiting then get their answers, as when a server comes back). Run
it with Debian's python3 (/usr/bin/python3: python3-fusepy); it stays in
the foreground until it is killed or the file system is unmounted."""

import errno
import os
import stat
import sys
import time

from fusepy import FUSE, FuseOSError, Operations


class Tree(Operations):
    def __init__(self, control, folders):
        self.control = control
        self.children = {"/": set()}
        for folder in folders:
            path = ""
            for part in folder.strip("/").split("/"):
                parent = path or "/"
                path += "/" + part
                self.children.setdefault(path, set())
                self.children[parent].add(part)
        now = time.time()
        self.times = dict(st_atime=now, st_mtime=now, st_ctime=now)

    def answer(self):
        """Waits as the control file says before a call is answered."""
        while True:
            try:
                with open(self.control) as f:
                    words = f.read().split()
            except OSError:
                words = []
            if words[:1] == ["dead"]:
                time.sleep(0.05)
                continue
            if words[:1] == ["slow"] and len(words) > 1:
                time.sleep(int(words[1]) / 1000.0)
            return

    def getattr(self, path, fh=None):
        self.answer()
        if path not in self.children:
            raise FuseOSError(errno.ENOENT)
        return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2,
                    st_uid=os.getuid(), st_gid=os.getgid(), **self.times)

    def readdir(self, path, fh):
        self.answer()
        if path not in self.children:
            raise FuseOSError(errno.ENOENT)
        return [".", ".."] + sorted(self.children[path])

    def opendir(self, path):
        self.answer()
        if path not in self.children:
            raise FuseOSError(errno.ENOENT)
        return 0

    def access(self, path, mode):
        self.answer()
        if path not in self.children:
            raise FuseOSError(errno.ENOENT)

    def statfs(self, path):
        self.answer()
        return dict(f_bsize=4096, f_frsize=4096, f_blocks=1024,
                    f_bfree=512, f_bavail=512, f_files=1024, f_ffree=512,
                    f_namemax=255)


def main():
    mountpoint, control = sys.argv[1], sys.argv[2]
    # No caching in the kernel: every look at the tree is a call here, so
    # a dead file system is dead at once, as a server that has gone is.
    FUSE(Tree(control, sys.argv[3:]), mountpoint, foreground=True, ro=True,
         fsname="dirpick-test", subtype="dirpicktest", entry_timeout=0,
         attr_timeout=0, negative_timeout=0)


if __name__ == "__main__":
    main()
