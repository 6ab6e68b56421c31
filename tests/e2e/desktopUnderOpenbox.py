#!/usr/bin/env python3
"""Drives the real editor under a real window manager (openbox) with keys and the mouse.

Usage: desktopUnderOpenbox.py VELMORA VELMORA_TAG SCREENSHOT_DIR

The desktop folder of a scratch home holds a read-only tagged file, a tagged file, and a branch of
folders more than twenty levels deep with long names whose last folder holds a movie file. The
script checks that
- the keys of a "File is read only" box (Enter, Esc, Alt+F4) close the box and never the editor,
  and that the edit made before survives them (it is saved once the file may be written);
- the mouse wheel over Genre and Rating does not change them while the tree has the focus;
- the deep file is reached by keys alone and saved;
- Shift+F10, the Menu key and a right click on the background open the window's own menu, the keys at
  the focused control and the click where it was, and its About entry shows the About box modally.
Screenshots of the message box, the deep tree and the About box land in SCREENSHOT_DIR.
"""

import os
import stat
import subprocess
import sys

from editorWindow import EditorWindow
from x11session import (TAGGED_FIELDS, WAIT_SECONDS, Display, Session, openbox, running, scratchHome, verdict,
                        waitFor, windowGeometry, writeTaggedMovie)

DEPTH = 22
# Top-left corners of controls in the template's dialog units.
TREE_CORNER, ABOUT_CORNER = (13, 17), (250, 194)


def folderName(level):
    return "level %02d of a branch with a rather long folder name" % level


def checkMessageBoxKeys(editor, locked, problems):
    """Save on the read-only file; each key must close only the box."""
    for key in ("Return", "Escape", "alt+F4"):
        editor.keys("alt+s")
        box = editor.awaitBox("Error", "the message box")
        if key == "Return":
            editor.shot("message-box-openbox.png")
            actions = subprocess.run(["xprop", "-id", box, "_NET_WM_ALLOWED_ACTIONS"], env=editor.session.env,
                                     capture_output=True, text=True).stdout
            # Openbox lets every window be iconified; maximising is what the box must refuse.
            if "MAXIMIZE" in actions:
                problems.append("the message box can be maximised: " + actions.strip())
        editor.keys(key)
        editor.awaitClosed("Error", "the message box to close after " + key)
        if not editor.alive():
            problems.append("%s in the message box closed the editor" % key)
            return
        editor.awaitFocus()
    os.chmod(locked, 0o644)
    editor.keys("alt+s")
    try:
        editor.awaitTag("the kept edit to be saved", locked, comment="kept edit")
    except AssertionError:
        problems.append("the edit made before the message box was lost")


def checkWheel(editor, tagged, problems):
    """With the focus in the tree, the wheel over the lists changes nothing that gets saved."""
    for unitsX, unitsY in ((271, 79), (240, 102)):  # Genre, Rating
        editor.click(*editor.pointAt(unitsX, unitsY), "--repeat", "3", "5")
    editor.typeInto(6, "wheel")
    editor.keys("alt+s")
    saved = editor.awaitTag("the save after the wheel", tagged, comment="wheel")
    if (saved["genre"], saved["rating"]) != (TAGGED_FIELDS["genre"], TAGGED_FIELDS["rating"]):
        problems.append("the wheel changed genre/rating to %r" % ((saved["genre"], saved["rating"]),))


def checkDeepWalk(editor, deepFile, problems):
    """From the desktop root down twenty-two folders to the movie file, by keys alone."""
    before = editor.session.picture("root")
    editor.keys("Left", "Right")  # from tagged.avi up to the desktop, then onto its first folder
    for _ in range(DEPTH):
        editor.keys("Right", "Right")  # expand the folder, then step onto its only entry
    editor.shot("tree-deep-openbox.png", unlike=before)
    editor.typeInto(6, "deep")
    editor.keys("alt+s")
    try:
        editor.awaitTag("the deep file's tag", deepFile, comment="deep")
    except AssertionError:
        problems.append("the file %d folders deep was not reached and saved by keys" % DEPTH)


# How far a menu may open from where it was asked for: dialog units scaled to the window's size
# round differently from the dialog's own conversion.
MENU_SLACK = 6


def aboutFromWindowMenu(editor, how, openMenu, at, problems, shot=None):
    """Opens our menu as `how` says, checks that it opens at the point at() gives, picks its last
    entry and closes the modal About box again."""
    openMenu()
    try:
        menu = editor.session.awaitPopup(editor.window)
        opened, expected = windowGeometry(editor.session, menu)[:2], at()
        editor.keys("Up", "Return")
        about = editor.session.windowNamed("About Velmora")
    except AssertionError:
        problems.append("%s did not open the window menu with its About entry" % how)
        return
    if any(abs(a - b) > MENU_SLACK for a, b in zip(opened, expected)):
        problems.append("%s opened the menu at %s, not at %s" % (how, opened, expected))
    editor.session.awaitFocus(about, "the About box")
    if shot:
        editor.shot(shot)
    editor.keys("Escape")
    editor.awaitClosed("About Velmora", "the About box to close")
    editor.awaitFocus()


def checkSystemMenu(editor, problems):
    """Shift+F10 and the Menu key open our menu at the focused control (the tree's corner, the About
    button's), a right click on the background where it was; its last entry is the About box."""
    def fromTree(keys):
        editor.focusTree()
        editor.keys(keys)

    def fromAboutButton():
        editor.focusTree()
        editor.keys("shift+Tab", "Menu")  # the last tab stop

    def rightClick():
        editor.click(*editor.pointAt(240, 160), "3")  # empty background below the tag fields

    def corner(units):
        return lambda: controlCorner(editor, units)
    aboutFromWindowMenu(editor, "Shift+F10", lambda: fromTree("shift+F10"), corner(TREE_CORNER), problems,
                        "about-openbox.png")
    aboutFromWindowMenu(editor, "The Menu key", lambda: fromTree("Menu"), corner(TREE_CORNER), problems)
    aboutFromWindowMenu(editor, "The Menu key on About", fromAboutButton, corner(ABOUT_CORNER), problems)
    aboutFromWindowMenu(editor, "A right click on the background", rightClick, lambda: editor.pointAt(240, 160),
                        problems)


def controlCorner(editor, units):
    """Where a point given in dialog units is on the screen. xwininfo says where the window's client
    area is; xdotool, which pointAt asks, counts openbox's title bar in."""
    info = subprocess.run(["xwininfo", "-id", editor.window], env=editor.session.env, check=True,
                          capture_output=True, text=True).stdout
    values = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
    x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
    width, height = int(values["Width"]), int(values["Height"])
    return x + width * units[0] // 312, y + height * units[1] // 231


def writeDesktop(desktop):
    locked = writeTaggedMovie(os.path.join(desktop, "locked.avi"))
    tagged = writeTaggedMovie(os.path.join(desktop, "tagged.avi"))
    os.chmod(locked, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
    deep = desktop
    for level in range(1, DEPTH + 1):
        deep = os.path.join(deep, folderName(level))
    os.makedirs(deep)
    deepFile = os.path.join(deep, "deep.avi")
    with open(deepFile, "wb") as out:
        out.write(bytes(range(256)) * 2)
    return locked, tagged, deepFile


def main():
    velmora, velmoraTag, shots = sys.argv[1:4]
    os.makedirs(shots, exist_ok=True)
    problems = []
    with scratchHome("velmora-openbox-") as (home, desktop):
        locked, tagged, deepFile = writeDesktop(desktop)
        with Display() as display:
            session = Session.inHome(display.name, home)
            with openbox(session), running([velmora], session.env) as editor:
                user = EditorWindow(session, velmoraTag, shots)
                # Desktop is the last root; expanded, its files come after the branch, locked.avi first.
                user.keys("End", "Right", "End", "Up")
                user.typeInto(6, "kept edit")
                checkMessageBoxKeys(user, locked, problems)
                user.focusTree()
                user.keys("Down")  # onto tagged.avi
                checkWheel(user, tagged, problems)
                user.focusTree()
                checkDeepWalk(user, deepFile, problems)
                checkSystemMenu(user, problems)
                user.keys("Escape")
                status = editor.wait(timeout=WAIT_SECONDS)
                if status != 0:
                    problems.append("exit status %d after Escape" % status)
        return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
