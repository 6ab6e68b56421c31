#!/usr/bin/env python3
"""Opens velmora.exe's window menu under Wine as a user would, and chooses its About entry.

Usage: windowMenuUnderWine.py VELMORA_EXE WINEPREFIX WINDOW_PLACES   (on the X display already set)

Shift+F10 with the focus in the tree, the Menu key with the focus on the About button and a right
click on the window's empty background must each show a popup menu: from the keys at the focused
control's corner, from the click where it was. Its last entry must open the About box, and Escape
must close that box again; Escape then ends the program with status 0. WINDOW_PLACES is
window_places.exe, which tells where the controls and menus are (X11 sees only the outer window).
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from x11session import verdict, waitFor  # noqa: E402
from editUnderWine import Editor  # noqa: E402

MAIN, ABOUT = "Velmora", "About Velmora"
LOAD_TAG, SAVE_TAG, ABOUT_BUTTON = 1019, 1020, 1022
# The system may move a menu to keep it on the screen; this one opens well inside it.
SLACK = 2


class Places:
    def __init__(self, editor, tool):
        self.editor, self.tool = editor, tool

    def read(self):
        """Every line of window_places for the main window: (what, rectangle) pairs."""
        out = subprocess.run(["wine", self.tool, MAIN], env=self.editor.session.env, capture_output=True,
                             text=True).stdout
        places = []
        for line in out.splitlines():
            words = line.split()
            places.append((" ".join(words[:-4]), tuple(int(number) for number in words[-4:])))
        return places

    def first(self, what):
        return next((rect for name, rect in self.read() if name == what), None)

    def awaitMenu(self):
        return waitFor("a popup menu", lambda: self.first("menu"))


def near(point, corner):
    return all(abs(a - b) <= SLACK for a, b in zip(point, corner))


def chooseAbout(editor, problems, how):
    """The menu is up: its last entry, reached with Up from none selected, is About."""
    editor.session.keys("Up", "Return")
    try:
        about = editor.session.windowNamed(ABOUT)
    except AssertionError:
        problems.append("%s: the menu's last entry did not open the About box" % how)
        return
    editor.session.xdotool("windowfocus", "--sync", about)
    editor.session.keys("Escape")
    waitFor("the About box to close", lambda: not editor.session.visibleWindows(ABOUT))
    editor.session.focusWindow(MAIN)


def fromKeys(editor, places, problems, how, keys):
    """Keys open the menu at the focused control, not at the screen's corner."""
    focus = places.first("focus")
    editor.session.keys(*keys)
    try:
        menu = places.awaitMenu()
    except AssertionError:
        problems.append("%s did not open the window menu" % how)
        return
    if not focus or not near(menu[:2], focus[:2]):
        problems.append("%s opened the menu at %s, not at the focused control %s" % (how, menu, focus))
    chooseAbout(editor, problems, how)


def fromRightClick(editor, places, problems):
    """Between the Tag box's bottom and the buttons' top there is only the window's background."""
    controls = dict(places.read())
    load, save = controls["control %d" % LOAD_TAG], controls["control %d" % SAVE_TAG]
    point = ((load[2] + save[0]) // 2, load[1] - 3)
    editor.session.xdotool("mousemove", "--sync", str(point[0]), str(point[1]))
    editor.session.xdotool("click", "3")
    try:
        menu = places.awaitMenu()
    except AssertionError:
        problems.append("a right click on the background did not open the window menu")
        return
    if not near(menu[:2], point):
        problems.append("a right click at %s opened the menu at %s" % (point, menu))
    chooseAbout(editor, problems, "a right click on the background")


def main():
    exe, prefix, tool = sys.argv[1:4]
    problems = []
    with tempfile.TemporaryDirectory(prefix="velmora-wine-") as logs, Editor(exe, prefix, logs) as editor:
        editor.session.focusWindow(MAIN)
        places = Places(editor, tool)
        waitFor("the focus in the tree", lambda: places.first("focus"))
        fromKeys(editor, places, problems, "Shift+F10 in the tree", ["shift+F10"])
        editor.session.keys("shift+Tab")  # the last tab stop: the About button
        waitFor("the focus on the About button",
                lambda: places.first("focus") == places.first("control %d" % ABOUT_BUTTON))
        fromKeys(editor, places, problems, "The Menu key on the About button", ["Menu"])
        fromRightClick(editor, places, problems)
        status = editor.endWithEscape()
        if status != 0:
            problems.append("exit status %d after Escape" % status)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
