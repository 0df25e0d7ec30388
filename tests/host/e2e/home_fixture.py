"""A home folder like a real user's, for the search line's tests and the
key counts in bench/: git repositories with ignored folders, a 12-level
Java tree, two clones with long names, French, Russian, Chinese and
Japanese names, dot-folders, 350 albums, and a /usr-like tree beside it;
1,447 folders in the home. make_home(root) makes it and returns the
places the tasks reach."""

import os
import subprocess

HOME_FOLDERS = 1447

JAVA = ("projects/bigapp/src/main/java/com/example/bigapp/service/impl/"
        "internal/util")
CLONES = ("src/enterprise-customer-portal-monorepo",
          "src/enterprise-customer-portal-monorepo-fork")
RUSSIAN = "Документы/Отчёты за год"
TARGETS = {
    "acme": "work/clients/acme-portal",
    "java": JAVA,
    "russian": RUSSIAN,
    "nvim": ".config/nvim",
    "sqlite": "src/sqlite",
}


def _dirs(root, relatives):
    for relative in relatives:
        os.makedirs(os.path.join(root, relative), exist_ok=True)


def _git_repo(root, relative, ignored):
    """A repository whose .gitignore names ignored folders (each with
    folders inside that the tree lists but does not read)."""
    path = os.path.join(root, relative)
    os.makedirs(path, exist_ok=True)
    subprocess.run(["git", "init", "-q", path], check=True)
    with open(os.path.join(path, ".gitignore"), "w") as f:
        f.write("".join(name + "/\n" for name in ignored))
    for name in ignored:
        _dirs(path, ["%s/pkg%02d/lib" % (name, i) for i in range(5)])
    _dirs(path, ["src/components", "src/pages", "docs", "tests"])


def _count(root):
    return sum(len(dirs) for _, dirs, _ in os.walk(root))


def _usr(root):
    """A tree like /usr: share/doc among many share/ folders, and names
    with 'share' in them where a prefix search stops first."""
    usr = os.path.join(root, "usr")
    _dirs(usr, ["include/boost/interprocess/sync/Shared",
                "include/glib-2.0/gio/Shared", "include/linux/shared-mem",
                "lib/x86_64-linux-gnu/shared", "lib/python3/dist-packages",
                "libexec/shared-mime", "sbin", "bin", "local/share/man",
                "share/doc", "share/doc-base", "share/gtk-doc/html",
                "share/sharedmimeinfo", "share/shared-mime-info/packages",
                "share/icons/hicolor", "share/man/man1", "share/locale/fr",
                "share/zoneinfo/Europe", "src/linux-headers/include"])
    _dirs(usr, ["share/doc/package%03d" % i for i in range(120)])
    _dirs(usr, ["share/lib%03d" % i for i in range(60)])
    return usr


def make_home(root):
    """The home under root/home (and root/usr); its places by task, as
    absolute paths, with "home" and "usr"."""
    home = os.path.join(root, "home")
    _dirs(home, ["work/clients/acme-portal/src", "work/clients/acme-portal/docs",
                 "work/clients/acme-legacy", "work/clients/globex/api",
                 "work/clients/initech/reports", "work/notes", "work/invoices"])
    _dirs(home, [JAVA, "projects/bigapp/src/test/java/com/example/bigapp",
                 "projects/bigapp/src/main/resources/static"])
    _dirs(home, [c + "/" + sub for c in CLONES
                 for sub in ("packages/api", "packages/web", "docs")])
    _dirs(home, ["src/sqlite/ext", "src/python/Lib",
                 "src/linux/drivers", "src/linux/kernel"])
    _dirs(home, ["Documents/Résumés", "Documents/Lettres à écrire",
                 RUSSIAN, "Документы/Письма", "下载/照片", "下载/文档",
                 "写真/旅行", "写真/家族", "Téléchargements"])
    _dirs(home, [".config/nvim/lua", ".config/git", ".config/fish",
                 ".local/share/fonts", ".cache/pip", ".ssh"])
    for name in ("webapp", "dotfiles", "blog"):
        _git_repo(home, "projects/" + name, ["node_modules", "build"])
    # 350 albums: 35 artists of 10 albums each.
    _dirs(home, ["Music/Artist %02d/Album %d" % (a, n)
                 for a in range(35) for n in range(1, 11)])
    # The rest: archived years of photos, as many as make the count.
    missing = HOME_FOLDERS - _count(home)
    years = ["Pictures/%d" % y for y in range(2000, 2025)]
    _dirs(home, years[:max(0, missing)])
    missing = HOME_FOLDERS - _count(home)
    i = 0
    while missing > 0:
        os.makedirs(os.path.join(home, years[i % len(years)],
                                 "%02d" % (i // len(years) + 1)))
        i += 1
        missing -= 1
    places = {k: os.path.join(home, v) for k, v in TARGETS.items()}
    places["home"] = home
    places["usr"] = _usr(root)
    places["usr_doc"] = os.path.join(places["usr"], "share/doc")
    return places


if __name__ == "__main__":
    import sys
    made = make_home(sys.argv[1])
    print("%d folders in %s" % (_count(made["home"]), made["home"]))
