#!/usr/bin/env python3
"""Reads the editor's windows over AT-SPI from outside the process, as a screen reader does.

Usage: accessibleNames.py VELMORA

Runs its own session bus (dbus-run-session, started by this script when none is given), on which
the accessibility bus starts on demand, and a private X server; the editor registers with the bus
through Qt's bridge. What a screen reader should say:
- the main window is a frame "Velmora", the About box a dialog "About Velmora";
- every edit box and list is named by its caption, and that caption is a label for it (and it
  is labelled by the caption); a list's value is its text ("Action", "Unrated");
- the tree is "Files" and has no column header to read ("1");
- buttons carry their text without the mnemonic mark; nothing is an unnamed "filler";
- only what has the keyboard focus is "focused": the tree's selected cell while the tree has it,
  the Movie box once Tab moved there, and then no cell of the tree.
"""

import os
import subprocess
import sys
import time

from x11session import Display, Session, scratchHome, verdict, waitFor

CAPTIONED = [("text", "Movie"), ("text", "Author"), ("text", "Year"), ("combo box", "Genre"),
             ("combo box", "Rating"), ("text", "Comment"), ("tree", "Files")]
MAIN_WINDOW = [("frame", "Velmora"), *CAPTIONED, ("button", "Save Tag"), ("button", "Load Tag"),
               ("button", "Clear Fields"), ("button", "About"), ("check box", "Have Tag")]
# What older AT-SPI releases named a role that newer ones (Debian 13's) name as above.
OLD_ROLE_NAMES = {"push button": "button"}
LIST_VALUES = {"Genre": "Action", "Rating": "Unrated"}


class Node:
    """What one accessible says, read once: the bus object may go while we look."""

    def __init__(self, pyatspi, accessible):
        self.role = OLD_ROLE_NAMES.get(accessible.getRoleName(), accessible.getRoleName())
        self.name = accessible.name
        self.focused = accessible.getState().contains(pyatspi.STATE_FOCUSED)
        self.relations = {}
        for relation in accessible.getRelationSet():
            kind = relation.getRelationType()
            targets = [relation.getTarget(i) for i in range(relation.getNTargets())]
            self.relations.setdefault(kind, []).extend((t.getRoleName(), t.name) for t in targets if t is not None)
        self.text = None
        if self.role == "text":
            try:
                self.text = accessible.queryText().getText(0, -1)
            except NotImplementedError:
                pass
        self.children = []
        for index in range(accessible.childCount):
            child = accessible.getChildAtIndex(index)
            if child is not None:
                self.children.append(Node(pyatspi, child))

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


def editorApplication(pyatspi, windows):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "velmora" and app.childCount >= windows:
            try:
                return Node(pyatspi, app)
            except Exception:  # a node that vanished while being read
                return None
    return None


def checkMainWindow(pyatspi, app, problems):
    nodes = list(app.walk())
    seen = [(node.role, node.name) for node in nodes]
    missing = [pair for pair in MAIN_WINDOW if pair not in seen]
    if missing:
        problems.append("missing (role, name): %r\nseen: %r" % (missing, seen))
    fillers = [name for role, name in seen if role == "filler"]
    if fillers:
        problems.append("fillers a screen reader would stumble over: %r" % fillers)
    for role, name in CAPTIONED:
        field = next((node for node in nodes if (node.role, node.name) == (role, name)), None)
        # Qt's tree speaks no relations of its own; its name and the caption's label-for serve.
        if field and role != "tree" and ("label", name) not in field.relations.get(pyatspi.RELATION_LABELLED_BY, []):
            problems.append("%s %r is not labelled by its caption: %r" % (role, name, field.relations))
        caption = next((node for node in nodes if (node.role, node.name) == ("label", name)), None)
        if not caption or (role, name) not in caption.relations.get(pyatspi.RELATION_LABEL_FOR, []):
            problems.append("no caption label %r for the %s" % (name, role))
    for name, value in LIST_VALUES.items():
        lists = [node for node in nodes if (node.role, node.name) == ("combo box", name)]
        values = [child.text for node in lists for child in node.children if child.text is not None]
        if values != [value]:
            problems.append("the list %r has the value %r, not %r" % (name, values, value))
    headers = [name for role, name in seen if role == "table column header" and name]
    if headers:
        problems.append("the tree has column headers to read: %r" % headers)


def focusedNodes(pyatspi):
    app = editorApplication(pyatspi, 1)
    return [(node.role, node.name) for node in app.walk() if node.focused] if app else None


def checkFocusStates(pyatspi, session, problems):
    tree = [("tree", "Files"), ("table cell", "Desktop")]
    for keys, expected in ((["End"], tree), (["Tab"], [("text", "Movie")]), (["shift+Tab"], tree)):
        session.keys(*keys)
        try:
            waitFor("the focus states after " + " ".join(keys),
                    lambda: [pair for pair in focusedNodes(pyatspi) or [] if pair[0] != "frame"] == expected)
        except AssertionError:
            problems.append("after %s the focused objects are %r, not %r" % (" ".join(keys), focusedNodes(pyatspi),
                                                                               expected))


def main():
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ or os.environ.get("VELMORA_OWN_BUS") != "1":
        # A session bus of our own: CI machines have none, and a user's must not see the test.
        # Without DISPLAY the accessibility library asks the session bus, not a desktop's X server.
        env = dict(os.environ, VELMORA_OWN_BUS="1")
        env.pop("DISPLAY", None)
        return subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv], env=env).returncode
    import pyatspi

    velmora = sys.argv[1]
    problems = []
    with scratchHome("velmora-atspi-") as (home, _):
        with Display() as display:
            session = Session.inHome(display.name, home, bus=os.environ["DBUS_SESSION_BUS_ADDRESS"])
            session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            editor = subprocess.Popen([velmora], env=session.env)
            try:
                main = session.windowNamed("Velmora")
                waitFor("the editor on the accessibility bus", lambda: editorApplication(pyatspi, 1))
                time.sleep(0.5)
                checkMainWindow(pyatspi, waitFor("the main window", lambda: editorApplication(pyatspi, 1)), problems)
                session.xdotool("windowfocus", "--sync", main)
                checkFocusStates(pyatspi, session, problems)
                session.keys("alt+a")
                session.windowNamed("About Velmora")
                app = waitFor("the About box on the bus", lambda: editorApplication(pyatspi, 2))
                windows = [(child.role, child.name) for child in app.children]
                if ("dialog", "About Velmora") not in windows:
                    problems.append("the About box is not a dialog named by its title: %r" % windows)
            except AssertionError as failure:
                problems.append(str(failure))
            finally:
                editor.kill()
                editor.wait()
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
