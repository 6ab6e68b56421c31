#!/usr/bin/env python3
"""Reads the editor's window over AT-SPI from outside the process, as a screen reader does.

Usage: accessibleNames.py VELMORA

Runs its own session bus (dbus-run-session, started by this script when none is given), on which
the accessibility bus starts on demand, and a private X server; the editor registers with the bus
through Qt's bridge. Every edit box and list must carry its caption as name, the buttons their text
without the mnemonic mark, and the tree the name "Files".
"""

import os
import subprocess
import sys
import time

from x11session import Display, Session, scratchHome, verdict, waitFor

# Qt on Linux names a combo box after its value: the caption is on its edit part.
EXPECTED = [("text", "Movie"), ("text", "Author"), ("text", "Year"), ("combo box", "Action"), ("text", "Genre"),
            ("combo box", "Unrated"), ("text", "Rating"), ("text", "Comment"), ("tree", "Files"),
            ("push button", "Save Tag"), ("push button", "Load Tag"), ("push button", "Clear Fields"),
            ("push button", "About"), ("check box", "Have Tag")]


def accessibles(node, found):
    try:
        found.append((node.getRoleName(), node.name))
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                accessibles(child, found)
    except Exception:  # a node that vanished while being read
        pass
    return found


def editorApplication(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "velmora":
            nodes = accessibles(app, [])
            if any(role == "push button" for role, _ in nodes):
                return nodes
    return None


def main():
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ or os.environ.get("VELMORA_OWN_BUS") != "1":
        # A session bus of our own: CI machines have none, and a user's must not see the test.
        # Without DISPLAY the accessibility library asks the session bus, not a desktop's X server.
        env = dict(os.environ, VELMORA_OWN_BUS="1")
        env.pop("DISPLAY", None)
        return subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv], env=env).returncode
    import pyatspi

    velmora = sys.argv[1]
    with scratchHome("velmora-atspi-") as (home, _):
        with Display() as display:
            session = Session.inHome(display.name, home, bus=os.environ["DBUS_SESSION_BUS_ADDRESS"])
            session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            editor = subprocess.Popen([velmora], env=session.env)
            try:
                session.windowNamed("Velmora")
                nodes = waitFor("the editor on the accessibility bus", lambda: editorApplication(pyatspi))
                time.sleep(0.5)
                nodes = editorApplication(pyatspi) or nodes
            finally:
                editor.kill()
                editor.wait()
        missing = [pair for pair in EXPECTED if pair not in nodes]
        return verdict(["missing (role, name): %r\nseen: %r" % (missing, nodes)] if missing else [])


if __name__ == "__main__":
    sys.exit(main())
