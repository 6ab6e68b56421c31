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
- Shift+F10, the Menu key and a right click on the background open the window's own menu, whose About entry
  shows the About box modally.
Screenshots of the message box, the deep tree and the About box land in SCREENSHOT_DIR.
"""

import os
import stat
import subprocess
import sys

from x11session import (TAGGED_FIELDS, WAIT_SECONDS, Display, Session, savedTag, scratchHome, verdict, waitFor,
                        writeTaggedMovie)

DEPTH = 22
KEY_DELAY_MS = "120"


def folderName(level):
    return "level %02d of a branch with a rather long folder name" % level


class Editor:
    """The session with the editor's window in it, and what a user does to it."""

    def __init__(self, session, velmoraTag, shots):
        self.session = session
        self.velmoraTag = velmoraTag
        self.shots = shots
        self.window = session.windowNamed("Velmora")
        session.xdotool("windowactivate", "--sync", self.window)
        self.awaitFocus()

    def keys(self, *keys):
        self.session.xdotool("key", "--clearmodifiers", "--delay", KEY_DELAY_MS, *keys)

    def awaitFocus(self):
        self.session.awaitFocus(self.window, "the editor")

    def saved(self, path, comment):
        return savedTag(self.velmoraTag, path, comment)

    def shot(self, name, unlike=None):
        self.session.awaitStillPicture("root", "the screen for " + name, unlike)
        self.session.screenshot("root", os.path.join(self.shots, name))

    def geometry(self):
        out = self.session.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in out)
        return [int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT")]

    # A point of the main window given in its template's dialog units (312 x 231).
    def pointAt(self, unitsX, unitsY):
        x, y, width, height = self.geometry()
        return x + width * unitsX // 312, y + height * unitsY // 231

    def click(self, x, y, *button):
        self.session.xdotool("mousemove", "--sync", str(x), str(y), "click", *button)
        self.session.awaitClickDelivered(x, y)

    def focusTree(self):
        """A click on the tree's empty lower part gives it the focus and leaves its caret alone."""
        self.click(*self.pointAt(90, 200), "1")

    def alive(self):
        return bool(self.session.visibleWindows("Velmora"))


def checkMessageBoxKeys(editor, locked, problems):
    """Save on the read-only file; each key must close only the box."""
    for key in ("Return", "Escape", "alt+F4"):
        editor.keys("alt+s")
        box = editor.session.windowNamed("Error")
        editor.session.awaitFocus(box, "the message box")
        if key == "Return":
            editor.shot("message-box-openbox.png")
            actions = subprocess.run(["xprop", "-id", box, "_NET_WM_ALLOWED_ACTIONS"], env=editor.session.env,
                                     capture_output=True, text=True).stdout
            # Openbox lets every window be iconified; maximising is what the box must refuse.
            if "MAXIMIZE" in actions:
                problems.append("the message box can be maximised: " + actions.strip())
        editor.keys(key)
        waitFor("the message box to close after " + key, lambda: not editor.session.visibleWindows("Error"))
        if not editor.alive():
            problems.append("%s in the message box closed the editor" % key)
            return
        editor.awaitFocus()
    os.chmod(locked, 0o644)
    editor.keys("alt+s")
    try:
        waitFor("the kept edit to be saved", lambda: editor.saved(locked, "kept edit"))
    except AssertionError:
        problems.append("the edit made before the message box was lost")


def checkWheel(editor, tagged, problems):
    """With the focus in the tree, the wheel over the lists changes nothing that gets saved."""
    for unitsX, unitsY in ((271, 79), (240, 102)):  # Genre, Rating
        editor.click(*editor.pointAt(unitsX, unitsY), "--repeat", "3", "5")
    editor.keys(*["Tab"] * 6, "ctrl+a")
    editor.session.type("wheel")
    editor.keys("alt+s")
    saved = waitFor("the save after the wheel", lambda: editor.saved(tagged, "wheel"))
    if (saved["genre"], saved["rating"]) != (TAGGED_FIELDS["genre"], TAGGED_FIELDS["rating"]):
        problems.append("the wheel changed genre/rating to %r" % ((saved["genre"], saved["rating"]),))


def checkDeepWalk(editor, deepFile, problems):
    """From the desktop root down twenty-two folders to the movie file, by keys alone."""
    before = editor.session.picture("root")
    editor.keys("Left", "Right")  # from tagged.avi up to the desktop, then onto its first folder
    for _ in range(DEPTH):
        editor.keys("Right", "Right")  # expand the folder, then step onto its only entry
    editor.shot("tree-deep-openbox.png", unlike=before)
    editor.keys(*["Tab"] * 6, "ctrl+a")
    editor.session.type("deep")
    editor.keys("alt+s")
    try:
        waitFor("the deep file's tag", lambda: editor.saved(deepFile, "deep"))
    except AssertionError:
        problems.append("the file %d folders deep was not reached and saved by keys" % DEPTH)


def aboutFromWindowMenu(editor, how, openMenu, problems, shot=None):
    """Opens our menu as `how` says, picks its last entry and closes the modal About box again."""
    editor.focusTree()
    openMenu()
    try:
        editor.session.awaitPopup(editor.window)
        editor.keys("Up", "Return")
        about = editor.session.windowNamed("About Velmora")
    except AssertionError:
        problems.append("%s did not open the window menu with its About entry" % how)
        return
    editor.session.awaitFocus(about, "the About box")
    if shot:
        editor.shot(shot)
    editor.keys("Escape")
    waitFor("the About box to close", lambda: not editor.session.visibleWindows("About Velmora"))
    editor.awaitFocus()


def checkSystemMenu(editor, problems):
    """Shift+F10, the Menu key and a right click open our menu; its last entry is the About box."""
    aboutFromWindowMenu(editor, "Shift+F10", lambda: editor.keys("shift+F10"), problems, "about-openbox.png")
    aboutFromWindowMenu(editor, "The Menu key", lambda: editor.keys("Menu"), problems)

    def rightClick():
        editor.click(*editor.pointAt(240, 160), "3")  # empty background below the tag fields
    aboutFromWindowMenu(editor, "A right click on the background", rightClick, problems)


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


def startOpenbox(session, home):
    """Openbox once it manages the screen; if it ends before or takes too long, what it said is shown."""
    logPath = os.path.join(home, "openbox.log")
    with open(logPath, "w") as log:
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=session.env, stdout=log, stderr=subprocess.STDOUT)

    def managing():
        return wm.poll() is not None or "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=session.env, capture_output=True, text=True).stdout
    try:
        waitFor("openbox to manage the screen", managing)
        if wm.poll() is not None:
            raise AssertionError("openbox ended with status %d before managing the screen" % wm.returncode)
    except AssertionError as failure:
        if wm.poll() is None:
            wm.kill()
            wm.wait()
        with open(logPath) as log:
            raise AssertionError("%s; openbox said: %s" % (failure, log.read().strip() or "nothing")) from None
    return wm


def main():
    velmora, velmoraTag, shots = sys.argv[1:4]
    os.makedirs(shots, exist_ok=True)
    problems = []
    with scratchHome("velmora-openbox-") as (home, desktop):
        locked, tagged, deepFile = writeDesktop(desktop)
        with Display() as display:
            session = Session.inHome(display.name, home)
            wm = startOpenbox(session, home)
            editor = subprocess.Popen([velmora], env=session.env)
            try:
                user = Editor(session, velmoraTag, shots)
                # Desktop is the last root; expanded, its files come after the branch, locked.avi first.
                user.keys("End", "Right", "End", "Up")
                user.keys(*["Tab"] * 6, "ctrl+a")
                session.type("kept edit")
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
            finally:
                if editor.poll() is None:
                    editor.kill()
                    editor.wait()
                wm.terminate()
                wm.wait()
        return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
