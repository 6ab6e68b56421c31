#!/usr/bin/env python3
"""Message boxes and the About box sit over the middle of the main window and hand the keyboard back.

Usage: boxesOverTheirOwner.py VELMORA

Under openbox, and then with no window manager, the script loads a read-only file and presses Save
Tag ("File is read only") and About, also after moving the main window. Each box must be a
transient dialog of the main window that cannot be maximised, nor stay minimised (openbox offers
it, and hides the main window too), centred on the main window to the pixel; once it closes, the
keyboard focus is the main window's again.
"""

import contextlib
import os
import subprocess
import sys

from editorWindow import EditorWindow
from x11session import Display, Session, openbox, running, scratchHome, verdict, waitFor, writeTaggedMovie


def clientArea(session, window):
    """Position and size from xwininfo: xdotool's position is off by the frame under some managers."""
    out = subprocess.run(["xwininfo", "-id", window], env=session.env, capture_output=True, text=True).stdout
    values = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return [int(values[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]


def centre(area):
    x, y, width, height = area
    return (2 * x + width) / 2, (2 * y + height) / 2


def prop(session, window, name):
    return subprocess.run(["xprop", "-id", window, name], env=session.env, capture_output=True, text=True).stdout


def checkNotMinimised(session, box, title, where, problems):
    """Openbox offers to minimise every dialog, and takes the main window with it: both come back."""
    session.xdotool("windowminimize", box)
    try:
        waitFor("the box and the main window back", lambda: session.visibleWindows(title)
                and session.visibleWindows("Velmora"))
    except AssertionError:
        problems.append("%s %s stays minimised, the main window with it" % (title, where))
        session.xdotool("windowactivate", box)


def settledArea(session, box, title):
    """The box's area once the same twice in a row: a window manager may place it after it shows."""
    last = [None]

    def settled():
        now = clientArea(session, box)
        same = now == last[0]
        last[0] = now
        return same
    waitFor(title + " to settle", settled)
    return last[0]


def checkBox(editor, key, title, where, problems, underManager):
    session, main = editor.session, editor.window
    editor.keys(key)
    box = editor.awaitBox(title, "the box " + title)
    owner, shown = centre(clientArea(session, main)), centre(settledArea(session, box, title))
    if abs(owner[0] - shown[0]) > 1 or abs(owner[1] - shown[1]) > 1:
        problems.append("%s %s: centred at %r, the main window's centre is %r" % (title, where, shown, owner))
    if "%x" % int(main) not in prop(session, box, "WM_TRANSIENT_FOR"):
        problems.append("%s %s is not transient for the main window" % (title, where))
    if "MAXIMIZE" in prop(session, box, "_NET_WM_ALLOWED_ACTIONS"):
        problems.append("%s %s can be maximised" % (title, where))
    if underManager:
        checkNotMinimised(session, box, title, where, problems)
        session.awaitFocus(box, "the box %s again" % title)
    editor.keys("Escape")
    editor.awaitClosed(title, title + " to close")
    try:
        waitFor("the focus back on the main window", lambda: session.xdotool("getwindowfocus") == [main])
    except AssertionError:
        problems.append("after %s %s closed the focus is on %s" % (title, where, session.xdotool("getwindowfocus")))


def run(velmora, withOpenbox, problems):
    with scratchHome("velmora-boxes-") as (home, desktop):
        os.chmod(writeTaggedMovie(os.path.join(desktop, "locked.avi")), 0o444)
        with Display() as display:
            session = Session.inHome(display.name, home)
            manager = "under openbox" if withOpenbox else "without a window manager"
            with openbox(session) if withOpenbox else contextlib.nullcontext(), running([velmora], session.env):
                try:
                    editor = EditorWindow(session, activate="windowactivate" if withOpenbox else "windowfocus")
                    editor.keys("End", "Right", "Down")  # the desktop's locked.avi
                    for where in ("", "after moving the main window"):
                        if where:
                            session.xdotool("windowmove", "--sync", editor.window, "200", "150")
                        for key, title in (("alt+s", "Error"), ("alt+a", "About Velmora")):
                            checkBox(editor, key, title, (manager + " " + where).strip(), problems, withOpenbox)
                except AssertionError as failure:  # a box that never came: what went before says why
                    problems.append(manager + ": " + str(failure))


def main():
    problems = []
    run(sys.argv[1], True, problems)
    run(sys.argv[1], False, problems)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
