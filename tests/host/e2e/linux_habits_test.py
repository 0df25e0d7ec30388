"""What a Linux user expects of a folder picker, in a real terminal (tmux):
any terminal from 80x24, the highlight where you are, real names, the
drives named at the prompt, hidden folders on a key, a start under / that
reads only its own top folder, every folder in reach.

Usage: linux_habits_test.py DIRPICK CASE"""

import os
import shlex
import time
import unicodedata

import terminal_test
from terminal_test import Run
from tmux_pane import Pane, run_cases, wait_for_file

TREE_SHOWN = "Navigate tree using"


def rows(pane):
    return pane.screen().split("\n")


def shows_path(row, path):
    """Whether a row below the PC screen shows path whole (and perhaps
    the key hint after it)."""
    return row.rstrip() == path or row.startswith(path + "  ")


def case_every_screen_fits_80x24(ws):
    # The tree, the drive prompt and its refusal, and the notice of a
    # drive with no subfolders: each whole on 24 rows, the frame's bottom
    # and the key help included.
    ws.dir("tree/one")
    ws.dir("tree/two")
    empty = ws.dir("empty")
    run = Run(ws, ["--drive", "C=" + ws.path("tree"), "--drive", "D=" + empty],
              start=ws.path("tree"), height=24, width=80)
    screen = run.pane.wait_for(TREE_SHOWN)
    lines = screen.split("\n")
    assert "make the window" not in screen, screen
    help_row = [i for i, r in enumerate(lines) if "Navigate tree" in r][0]
    assert help_row == 22 and "╚" in lines[23], lines  # its frame, row 24
    assert any("╚" in r for r in lines[5:20]), lines  # the tree's frame
    run.pane.keys("F10")
    run.pane.wait_for("Type a letter from A - D or press Esc")
    run.pane.text("x")
    screen = run.pane.wait_for("Disk Not Ready in drive X.   Press any key")
    assert "Disk Not Ready" in screen.split("\n")[23], screen
    run.pane.keys("Space")
    run.pane.wait_for("Type a letter from A - D or press Esc")
    run.pane.text("d")
    run.pane.wait_for("There are no sub-directories on D")
    run.pane.keys("Escape")
    rc, out = run.result()
    assert (rc, out) == (0, (ws.path("tree") + "\n").encode()), (rc, out)


def case_25_rows_leave_the_row_below_for_the_host_path(ws):
    # On 80x25 the PC screen's last row, never drawn, gives way to the
    # host path; one row less is still a screen, two rows less are not.
    ws.dir("one")
    run = Run(ws, ["--drive", "C=" + ws.root], height=25, width=80)
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("Down")
    run.pane.wait_until(lambda: shows_path(rows(run.pane)[24],
                                           ws.path("one")),
                        "the host path on row 25")
    run.pane.resize(80, 23)
    run.pane.wait_for("make the window at least 80×24")
    run.pane.resize(80, 24)
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("Enter")
    assert run.result() == (0, (ws.path("one") + "\n").encode())


def make_300_folder_home(ws):
    for i in range(300):
        ws.dir("f%03d" % i)
    return ws.dir("work/clients/acme-portal")


def tree_area(screen):
    """The rows between the path strip and the key help."""
    lines = screen.split("\n")
    top = [i for i, r in enumerate(lines) if "Selected path" in r][0]
    bottom = [i for i, r in enumerate(lines) if "Navigate tree" in r][0]
    return lines[top + 2:bottom - 1]


def case_highlight_starts_on_the_start_folder(ws):
    # 303 folders below the root; work/clients/acme-portal is the last.
    # The page shown is the one 303 Downs from the root show; Enter at
    # once picks the folder; --from-root starts on the root as on DOS.
    target = make_300_folder_home(ws)
    drive = ["--drive", "C=" + ws.root]
    run = Run(ws, drive, start=target, dos_names=False)
    screen = run.pane.wait_for(TREE_SHOWN)
    strip = "Selected path is C:\\work\\clients\\acme-portal"
    assert strip in screen, screen
    opened = tree_area(screen)
    run.pane.keys("Enter")
    assert run.result() == (0, (target + "\n").encode())
    os.remove(ws.path("rc"))
    run = Run(ws, drive + ["--from-root"], start=target, dos_names=False)
    run.pane.wait_for(TREE_SHOWN)
    run.pane.wait_for("Selected path is C:\\ ")
    run.pane.keys(*["Down"] * 303)
    screen = run.pane.wait_for(strip)
    assert tree_area(screen) == opened, (tree_area(screen), opened)
    run.pane.keys("Escape")
    assert run.result() == (0, (target + "\n").encode())


def case_dir_then_enter_at_once_in_each_shell(ws):
    # dp DIR and Enter typed while the tree is read: the shell ends in
    # DIR (the typed Enter follows the move to DIR).
    target = make_300_folder_home(ws)
    start = ws.dir("f150")
    q = shlex.quote
    path = os.path.dirname(terminal_test.DIRPICK) + ":" + os.environ["PATH"]
    shells = {
        "bash": ("bash --norc --noprofile -c", 'eval "$(dirpick --init bash)"'),
        "zsh": ("zsh -f -c", 'eval "$(dirpick --init zsh)"'),
        "fish": ("fish --no-config -c", "dirpick --init fish | source"),
    }
    for shell, (runner, init) in shells.items():
        pwd = ws.path("pwd." + shell)
        script = "%s; cd %s; dp --drive C=%s %s; printf %%s $PWD > %s; " \
            "sleep 60" % (init, q(start), q(ws.root), q(target), q(pwd))
        pane = Pane("%s %s" % (runner, q(script)), env={"PATH": path})
        ws.panes.append(pane)
        pane.keys("Enter")
        assert wait_for_file(pwd) == target.encode(), shell


def columns(text):
    """Terminal columns of text: wide East Asian characters take two."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1
               for c in text)


def tree_rows(screen):
    """The tree's rows (those with a name), as on the screen."""
    return [r for r in screen.split("\n")
            if ("── " in r or "C:\\ " in r) and "Selected" not in r]


def case_real_names_in_the_tree_and_the_strip(ws):
    long_name = "a-name-much-longer-than-the-tree-view-is-wide"
    for name in ("日本語フォルダ", long_name, "Documents", "Documentation",
                 "Documented", "Document_old", "Документы/Отчёты"):
        ws.dir(name)
    run = Run(ws, ["--drive", "C=" + ws.root], dos_names=False)
    screen = run.pane.wait_for(TREE_SHOWN)
    rows = tree_rows(screen)
    shown = [r.split("── ", 1)[1].rstrip(" ║░") for r in rows if "── " in r]
    for name in ("日本語フォルダ", "Documents", "Documentation", "Documented",
                 "Document_old", "Документы", "Отчёты"):
        assert name in shown, (name, screen)
    cut = [n for n in shown if n.startswith("a-name")]
    assert len(cut) == 1 and cut[0].endswith("…") and len(cut[0]) < 30, cut
    # The frame's right edge and the shadow stand in one column on every
    # row, the CJK row's included: nothing is written over them.
    edges = {columns(r[:r.rindex("║")]) for r in rows}
    assert len(edges) == 1, (edges, rows)
    assert all(r.rstrip().endswith("║░") for r in rows), rows
    # The strip names the real path; the row below the full host path.
    run.pane.keys("End", "Up")  # 日本語フォルダ (RIBENY~1) is the last
    run.pane.wait_for("Selected path is C:\\Документы\\Отчёты")
    run.pane.keys("Escape")
    assert run.result()[0] == 0
    os.remove(ws.path("rc"))
    # --dos-names: the PC's screen as it is.
    run = Run(ws, ["--drive", "C=" + ws.root])
    screen = run.pane.wait_for(TREE_SHOWN)
    assert "DOCUME~1" in screen and "Documents" not in screen, screen
    run.pane.keys("End", "Up")
    run.pane.wait_for("Selected path is C:\\DOKUME~1\\OTCETY")
    run.pane.keys("Escape")
    assert run.result()[0] == 0


def case_a_long_real_path_is_shortened_in_the_middle(ws):
    parts = ["Проекты", "клиенты-и-партнёры", "большой-портал", "версия-2",
             "финал"]
    ws.dir("/".join(parts))
    # The PC's own 80 columns: a strip of 70.
    run = Run(ws, ["--drive", "C=" + ws.root, "--screen", "80x25"],
              dos_names=False)
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("End")
    screen = run.pane.wait_for("\\версия-2\\финал")
    strip = [r for r in screen.split("\n") if "Selected path is" in r][0]
    text = strip.strip("║ ")
    assert text.startswith("Selected path is C:\\Проекты") and "…" in text, \
        text
    assert len(text) <= 70, text
    # The full path in the row below the PC screen.
    run.pane.wait_until(lambda: shows_path(rows(run.pane)[27],
                                           ws.path("/".join(parts))),
                        "the host path below")
    run.pane.keys("Enter")
    assert run.result() == (0, (ws.path("/".join(parts)) + "\n").encode())


def case_the_drive_prompt_names_its_drives(ws):
    # At 80x24, while the prompt is up (also under a refusal), each letter
    # with its folder, the home folder as ~; --dos-names shows no list.
    home = ws.dir("home")
    ws.dir("home/projects/app")
    ws.dir("data/Документы")
    drives = ["--drive", "C=" + home, "--drive", "D=" + ws.path("data"),
              "--drive", "F=" + ws.path("home/projects")]
    env = {"HOME": home}
    run = Run(ws, drives, start=home, height=24, width=80, env=env,
              dos_names=False)
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("F10")
    screen = run.pane.wait_for("Type a letter from A - D or press Esc")
    assert "C:  ~ " in screen and "F:  ~/projects " in screen, screen
    assert "D:  " + ws.path("data") in screen, screen
    run.pane.text("e")
    screen = run.pane.wait_for("Disk Not Ready in drive E")
    assert "F:  ~/projects" in screen, screen
    run.pane.keys("Space")
    run.pane.wait_for("Type a letter from A - D or press Esc")
    run.pane.text("f")
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("Escape")
    assert run.result()[0] == 0
    os.remove(ws.path("rc"))
    run = Run(ws, drives, start=home, height=24, width=80, env=env)
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("F10")
    screen = run.pane.wait_for("Type a letter from A - D or press Esc")
    assert "~/projects" not in screen, screen
    run.pane.keys("Escape")
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("Escape")
    assert run.result()[0] == 0


def case_hidden_folders_with_the_option_and_the_key(ws):
    ws.dir(".config/nvim")
    ws.dir("src")
    ws.dir("repo/.git/objects")
    drive = ["--drive", "C=" + ws.root]
    run = Run(ws, drive, dos_names=False)
    screen = run.pane.wait_for(TREE_SHOWN)
    assert ".config" not in screen, screen
    run.pane.keys("End")  # src, highlighted through both rereads
    screen = run.pane.wait_for("Selected path is C:\\src ")
    # The key help in the row below the PC screen.
    run.pane.wait_for(". shows dot-folders")
    run.pane.text(".")
    run.pane.wait_for(". hides dot-folders")
    screen = run.pane.wait_for("── nvim")
    assert ".config" in screen and ".git" in screen, screen
    assert "objects" not in screen, screen  # .git is listed, not read
    assert "Selected path is C:\\src " in screen, screen
    run.pane.text(".")
    run.pane.wait_until(lambda: ".config" not in run.pane.screen(),
                        "dot-folders hidden again")
    run.pane.wait_for("Selected path is C:\\src ")
    run.pane.keys("Escape")
    assert run.result()[0] == 0
    os.remove(ws.path("rc"))
    # --hidden: shown from the start, and a start inside a dot-folder
    # opens on the drive that holds it.
    nvim = ws.path(".config/nvim")
    run = Run(ws, drive + ["--hidden"], start=nvim, dos_names=False)
    screen = run.pane.wait_for(TREE_SHOWN)
    assert "Selected path is C:\\.config\\nvim" in screen, screen
    run.pane.keys("Enter")
    assert run.result() == (0, (nvim + "\n").encode())


def case_right_opens_a_folder_as_a_drive_and_left_goes_back(ws):
    # A chain 40 folders deep (deeper than a DOS path reaches), picked with
    # Down, -> and Enter; <- goes back the same way, the folder
    # highlighted; every folder opened takes one letter, D.
    ws.dir("/".join("d%02d" % i for i in range(1, 41)))
    run = Run(ws, ["--drive", "C=" + ws.root], dos_names=False)
    run.pane.wait_for(TREE_SHOWN)
    # C:\D01\...\D13 is 54 characters: the 27 folders below are left out,
    # all counted, and the row below says so at the deepest shown.
    run.pane.wait_for("27 folders too deep for DOS left out")
    run.pane.keys("End")
    run.pane.wait_for("27 folders inside too deep for DOS: → opens it")
    run.pane.keys("Home", "Down")
    run.pane.wait_for("Selected path is C:\\d01 ")
    for level in range(2, 41):
        run.pane.keys("Right")
        run.pane.wait_for("Selected path is D:\\d%02d " % level)
    run.pane.keys("Right")  # d40 holds no folder: nothing happens
    for level in (39, 38):
        run.pane.keys("Left")
        run.pane.wait_for("Selected path is D:\\d%02d " % level)
    run.pane.keys("F10")
    run.pane.wait_for("Type a letter from A - D or press Esc")
    run.pane.keys("Escape")  # the same tree again, on the same folder
    run.pane.wait_for(TREE_SHOWN)
    run.pane.wait_for("Selected path is D:\\d38 ")
    for level in range(37, 1, -1):
        run.pane.keys("Left")
        run.pane.wait_for("Selected path is D:\\d%02d " % level)
    run.pane.keys("Left")
    run.pane.wait_for("Selected path is C:\\d01 ")
    for level in range(2, 41):
        run.pane.keys("Right")
        run.pane.wait_for("Selected path is D:\\d%02d " % level)
    run.pane.keys("Enter")
    deepest = ws.path("/".join("d%02d" % i for i in range(1, 41)))
    assert run.result() == (0, (deepest + "\n").encode())


def case_a_start_under_the_root_reads_only_its_top_folder(ws):
    # /usr/share with the default drives: a drive rooted at /usr opens on
    # share at once, though / holds far more folders than a DOS tree; /
    # stays drive D:, named at the prompt.
    start = "/usr/share"
    home = ws.dir("home")
    run = Run(ws, [], start=start, env={"HOME": home}, dos_names=False)
    screen = run.pane.wait_for(TREE_SHOWN, timeout=60)
    strip = [r for r in screen.split("\n") if "Selected path is" in r][0]
    letter = strip.split("Selected path is ")[1][0]
    assert letter not in "CD" and ":\\share " in strip, strip
    run.pane.keys("F10")
    screen = run.pane.wait_for("Type a letter from A - ")
    assert "D:  / " in screen and letter + ":  /usr " in screen, screen
    run.pane.keys("Escape")
    run.pane.wait_for(TREE_SHOWN)
    run.pane.keys("Enter")
    assert run.result() == (0, b"/usr/share\n")


def case_type_to_find_real_names_in_any_script(ws):
    # Typed UTF-8 is read as characters; case and accents aside: "re"
    # finds Résumé (not RIBENY~1, the 8.3 name of 日本語フォルダ), "д"
    # Документы, "ärg" Ärger (after archive, as the names are collated),
    # "下" 下载.
    for name in ("日本語フォルダ", "Résumé", "Документы", "Ärger", "下载",
                 "archive", "ribbon"):
        ws.dir(name)
    run = Run(ws, ["--drive", "C=" + ws.root], dos_names=False)
    run.pane.wait_for(TREE_SHOWN)
    for typed, name in (("re", "Résumé"), ("д", "Документы"),
                        ("ärg", "Ärger"), ("下", "下载"), ("RI", "ribbon"),
                        ("日本", "日本語フォルダ")):
        run.pane.text(typed)
        run.pane.wait_for("Selected path is C:\\%s " % name)
        time.sleep(1.2)  # the pause that starts a new search
    run.pane.keys("Enter")
    assert run.result() == (0, (ws.path("日本語フォルダ") + "\n").encode())


# -> and then Enter with a folder highlighted (the Downs to it from the
# root: dots, files, plain): (options, Downs, the folder, what Enter
# picks). Where there is nothing to open, -> does nothing: on the drive's
# own root (not a second drive of the same folder), on a folder with only
# files inside (not the notice that ends the run), on one whose only
# subfolders are dot-folders while they are hidden.
RIGHT_THEN_ENTER = [
    ([], 0, "", ""),
    ([], 1, "dots", "dots"),
    ([], 2, "files", "files"),
    (["--hidden"], 1, "dots", "dots/.inner"),  # opened, .inner highlighted
    ([], 3, "plain", "plain/sub"),
]


def case_right_opens_only_what_has_folders_to_show(ws):
    ws.dir("dots/.inner")
    ws.dir("plain/sub")
    with open(os.path.join(ws.dir("files"), "a.txt"), "w") as f:
        f.write("x")
    for options, downs, folder, picked in RIGHT_THEN_ENTER:
        terminal_test.fresh(ws)
        run = Run(ws, ["--drive", "C=" + ws.root] + options, dos_names=False)
        run.pane.wait_for(TREE_SHOWN)
        run.pane.keys(*["Down"] * downs or ["Home"])
        run.pane.wait_for("Selected path is C:\\%s " % folder)
        run.pane.keys("Right", "Enter")
        rc, out = run.result()
        assert (rc, out) == (0, (os.path.join(ws.root, picked).rstrip("/")
                                 + "\n").encode()), (options, folder, out)


def case_a_dot_typed_on_after_letters_is_part_of_the_name(ws):
    # Typed within a second of the letters, the dot searches on (v1.2),
    # it does not show the dot-folders.
    for name in ("v1", "v1.10", "v1.2", ".v1.2"):
        ws.dir(name)
    run = Run(ws, ["--drive", "C=" + ws.root], dos_names=False)
    run.pane.wait_for(TREE_SHOWN)
    run.pane.text("v1.2")
    run.pane.keys("Enter")
    assert run.result() == (0, (ws.path("v1.2") + "\n").encode())


def case_ctrl_c_during_a_reread_ends_dirpick(ws):
    # . reads every drive again, and Ctrl-C typed with it ends dirpick at
    # once, as during the first scan, not as the break key once the tree
    # is back (255). The reading message shows at most every 100 ms: that
    # much time passes after the first scan first.
    ws.dir("one/two")
    run = Run(ws, ["--drive", "C=" + ws.root])
    run.pane.wait_for(TREE_SHOWN)
    time.sleep(0.2)
    run.pane.keys(".", "C-c")
    rc, out = run.result()
    assert (rc, out) == (130, b""), (rc, out)
    run.check_terminal_restored()

if __name__ == "__main__":
    run_cases(globals(), vars(terminal_test))
