#!/usr/bin/env python3
"""velmora FILE scrolls the tree so that the file's item is in view, whether or not the tree has
the focus when the path is opened: under openbox on X11 and under weston on Wayland.

Usage: openedPathInView.py x11|wayland VELMORA SCREENSHOTS

The desktop folder holds so many folders that the file, in the last of them, lies far below the
tree's first page. Read over AT-SPI (a session bus of the script's own, one per run, so that
an editor of another run is never on it): the selected item is
"movie.avi", it is showing, and it lies inside the tree's own area.
"""

import os
import subprocess
import sys

from waylandsession import screenshot, weston
from x11session import (onOwnSessionBus, Display, Session, openbox, scratchHome, verdict, waitFor, writeTaggedMovie,
                        running)

FOLDERS = 60


def selectedCell(pyatspi):
    """(the tree's extents, the selected cell's name, showing, extents), or None before there is one."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        # The editor of the X11 round may still be listed for a while after it ended.
        try:
            if app is None or app.name != "velmora":
                continue
            tree = pyatspi.findDescendant(app, lambda node: node.getRoleName() == "tree" and node.name == "Files")
            cell = tree and pyatspi.findDescendant(tree, lambda node: node.name == "movie.avi")
            if cell is not None and cell.getState().contains(pyatspi.STATE_SELECTED):
                return (tree.queryComponent().getExtents(pyatspi.DESKTOP_COORDS), cell.name,
                        cell.getState().contains(pyatspi.STATE_SHOWING),
                        cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        except Exception:  # an application that went while being read
            continue
    return None


def inside(inner, outer):
    return (outer.x <= inner.x and inner.x + inner.width <= outer.x + outer.width and
            outer.y <= inner.y and inner.y + inner.height <= outer.y + outer.height)


def checkInView(pyatspi, where, problems):
    """Waits for the selected item to be in view; a loaded machine may take its time to scroll."""
    def inView():
        seen = selectedCell(pyatspi)
        return seen if seen and seen[2] and inside(seen[3], seen[0]) else None
    try:
        waitFor("movie.avi selected and in view", inView)
    except AssertionError:
        seen = selectedCell(pyatspi)
        if seen is None:
            desktop = pyatspi.Registry.getDesktop(0)
            apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
            problems.append("%s: movie.avi is not selected; on the bus: %r" % (where, [app.name for app in apps if app]))
            return
        tree, _, showing, cell = seen
        problems.append("%s: the selected movie.avi is out of view (showing %s, at %r in the tree's %r)"
                        % (where, showing, (cell.x, cell.y), (tree.x, tree.y, tree.width, tree.height)))


def fillDesktop(desktop):
    for number in range(FOLDERS):
        os.mkdir(os.path.join(desktop, "folder%02d" % number))
    return writeTaggedMovie(os.path.join(desktop, "folder%02d" % (FOLDERS - 1), "movie.avi"))


def underOpenbox(pyatspi, velmora, screenshots, problems):
    with scratchHome("velmora-inview-") as (home, desktop):
        movie = fillDesktop(desktop)
        with Display() as display:
            session = Session.inHome(display.name, home, bus=os.environ["DBUS_SESSION_BUS_ADDRESS"])
            session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            with openbox(session):
                with running([velmora, movie], session.env):
                    window = session.windowNamed("Velmora")
                    checkInView(pyatspi, "X11", problems)
                    session.awaitStillPicture(window, "the tree")
                    subprocess.run(["import", "-window", "root", os.path.join(screenshots, "in-view-x11.png")],
                                   env=session.env, check=True)


def underWeston(pyatspi, velmora, screenshots, problems):
    with scratchHome("velmora-inview-wl-") as (home, desktop):
        movie = fillDesktop(desktop)
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        with weston(runtime) as env:
            env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            with running([velmora, movie], env) as editor:
                checkInView(pyatspi, "Wayland", problems)
                if editor.poll() is not None:
                    problems.append("Wayland: the editor ended with status %d" % editor.returncode)
                screenshot(env, os.path.join(screenshots, "in-view-wayland.png"))


def main():
    status = onOwnSessionBus()
    if status is not None:
        return status
    import pyatspi

    session, velmora, screenshots = sys.argv[1:4]
    os.makedirs(screenshots, exist_ok=True)
    problems = []
    {"x11": underOpenbox, "wayland": underWeston}[session](pyatspi, velmora, screenshots, problems)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
