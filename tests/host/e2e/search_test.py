"""The search line, the key box and the mark of left-out folders, in a
real terminal (tmux), on a home like a real user's (home_fixture.py):
"/" and a part of a folder's path reach it from anywhere, also past the
DOS path limit; no printable key leaves; "?" names every key at 80x24.

Usage: search_test.py DIRPICK CASE"""

import os

import terminal_test
from home_fixture import JAVA, make_home
from terminal_test import Run
from tmux_pane import run_cases

TREE_SHOWN = "Navigate tree using"
LINE_OPEN = "\u2588"  # the line's cursor block


def home_run(ws, places, start=None, width=100, height=30):
    """dirpick on the home as drive C:, its real names shown."""
    run = Run(ws, ["--drive", "C=" + places["home"]],
              start=start or places["home"], width=width, height=height,
              dos_names=False)
    run.pane.wait_for(TREE_SHOWN)
    return run


def search(run, text):
    """/ and text typed, once the list shows the match count."""
    run.pane.text("/")
    run.pane.wait_for(LINE_OPEN)
    run.pane.text(text)
    return run.pane.wait_for("/" + text + LINE_OPEN)


def picked(run, folder):
    assert run.result() == (0, (folder + "\n").encode()), (run.result(),
                                                             folder)


def case_a_part_of_the_deep_java_path_and_enter_print_it(ws):
    # The Java package is past the 54 characters of a DOS path: not in
    # the tree, yet found, and Enter leaves in it.
    places = make_home(ws.root)
    run = home_run(ws, places)
    screen = search(run, "impl util")
    assert "too deep for DOS" in screen, screen
    run.pane.keys("Enter")
    picked(run, os.path.join(places["home"], JAVA))


def case_share_doc_from_usr_prints_usr_share_doc(ws):
    places = make_home(ws.root)
    run = Run(ws, ["--drive", "C=" + places["usr"]], start=places["usr"],
              dos_names=False)
    run.pane.wait_for(TREE_SHOWN)
    search(run, "share doc")
    run.pane.keys("Enter")
    picked(run, places["usr_doc"])


def case_share_doc_from_the_real_usr(ws):
    # As a user starts it there: the default drives (one rooted at /usr).
    if not os.path.isdir("/usr/share/doc"):
        return
    run = Run(ws, [], start="/usr", dos_names=False)
    run.pane.wait_for(TREE_SHOWN, timeout=60)
    search(run, "share doc")
    run.pane.keys("Enter")
    picked(run, "/usr/share/doc")


def case_tab_highlights_the_match_and_esc_changes_nothing(ws):
    places = make_home(ws.root)
    start = os.path.join(places["home"], "work")
    run = home_run(ws, places, start=start)
    run.pane.wait_for("Selected path is C:\\work")
    # Esc closes the line: the key help again, the highlight where it was.
    search(run, "acme")
    run.pane.keys("Escape")
    run.pane.wait_until(lambda: LINE_OPEN not in run.pane.screen(),
                        "the line closed")
    assert "Selected path is C:\\work" in run.pane.screen()
    # Tab takes the highlight to the best match (the shorter path of two
    # as good), Down chooses the next one.
    search(run, "acme")
    run.pane.keys("Tab")
    run.pane.wait_for("Selected path is C:\\work\\clients\\acme-legacy")
    assert LINE_OPEN not in run.pane.screen()
    run.pane.keys("Up")
    run.pane.wait_for("Selected path is C:\\work\\clients")
    search(run, "acme")
    run.pane.keys("Down", "Tab")
    run.pane.wait_for("Selected path is C:\\work\\clients\\acme-portal")
    run.pane.keys("Enter")
    picked(run, places["acme"])


def case_sq_reaches_sqlite_and_no_letter_quits(ws):
    places = make_home(ws.root)
    run = home_run(ws, places)
    run.pane.text("sq")
    run.pane.wait_for("Selected path is C:\\src\\sqlite")
    # q, Q and the other printable keys search; none leaves.
    run.pane.text("qQ")
    run.pane.wait_for(TREE_SHOWN)
    assert not os.path.exists(ws.path("rc")), "dirpick left on a letter"
    run.pane.keys("Enter")
    picked(run, places["sqlite"])


def case_question_mark_at_80x24_shows_every_key(ws):
    places = make_home(ws.root)
    run = home_run(ws, places, width=80, height=24)
    screen = run.pane.screen()
    # The key help frame names / and ? at 80x24.
    assert "/=Search" in screen and "?=Keys" in screen, screen
    run.pane.text("?")
    screen = run.pane.wait_for("Any key closes this box")
    for text in ("In the tree", "In the search line", "Tab", "Ctrl-C",
                 "PgUp PgDn", "F10 Ctrl-D", "? F1"):
        assert text in screen, (text, screen)
    run.pane.keys("Down")  # closes the box, and does nothing else
    run.pane.wait_until(
        lambda: "Any key closes" not in run.pane.screen(), "the box closed")
    run.pane.keys("F1")
    run.pane.wait_for("Any key closes this box")
    run.pane.keys("Escape")  # closes the box; dirpick stays
    run.pane.wait_until(
        lambda: "Any key closes" not in run.pane.screen(), "the box closed")
    run.pane.keys("Enter")
    picked(run, places["home"])


def case_a_folder_with_left_out_subfolders_is_marked(ws):
    # projects/bigapp/.../example/bigapp is the last folder of the Java
    # tree a DOS path reaches: its row carries the mark, at 80x24 too.
    places = make_home(ws.root)
    for width, height in ((100, 30), (80, 24)):
        run = home_run(ws, places, width=width, height=height)
        search(run, "main/java/com/example/bigapp")
        run.pane.keys("Tab")
        screen = run.pane.wait_for("bigapp \u25B8")
        assert "java" in screen and "example" in screen, screen
        run.pane.keys("Escape")
        run.result()
        os.remove(ws.path("rc"))


def case_typed_while_the_tree_is_read(ws):
    # "/", a path and Enter typed during the scan of a big tree: the line
    # opens on what is read so far (or, on a fast machine, once the tree
    # is up) and Enter leaves in the folder.
    top = ws.dir("big")
    for a in range(30):
        for b in range(30):
            for c in range(20):
                os.makedirs(os.path.join(top, "a%02d" % a, "b%02d" % b,
                                         "c%02d" % c))
    run = Run(ws, ["--drive", "C=" + top], start=top, dos_names=False)
    run.pane.wait_for("Reading Directory Structure")
    run.pane.text("/a03b07")
    run.pane.keys("Enter")
    rc, out = run.result()
    assert (rc, out) == (0, (os.path.join(top, "a03", "b07") + "\n").encode())


if __name__ == "__main__":
    run_cases(globals(), terminal_test.__dict__)
