"""The editor's main window in an X session, and what a user does to it: keys, typing into a field,
the mouse on the tree, the boxes it shows, screenshots, and what velmora-tag then reads from a file.

Keys are real input to the focused window, and one window handles its keys in order: only a key
that shows or closes a window needs a wait before the next, for the focus to move with it.
"""

import os

from x11session import shownTag, waitFor, windowGeometry

KEY_DELAY_MS = "80"


class EditorWindow:
    """The editor's main window, once it has the focus."""

    def __init__(self, session, velmoraTag=None, shots=None, activate="windowactivate"):
        self.session = session
        self.velmoraTag = velmoraTag
        self.shots = shots
        self.window = session.windowNamed("Velmora")
        session.xdotool(activate, "--sync", self.window)
        self.awaitFocus()

    def keys(self, *keys):
        self.session.xdotool("key", "--clearmodifiers", "--delay", KEY_DELAY_MS, *keys)

    def typeInto(self, tabs, text):
        """Tabs `tabs` times from the focused control to a field and types over what it holds."""
        self.keys(*["Tab"] * tabs, "ctrl+a")
        self.session.type(text)

    def awaitFocus(self):
        self.session.awaitFocus(self.window, "the editor")

    def awaitBox(self, title, what):
        """A window of ours titled title other than the main one, once it has the focus its keys need."""
        box = waitFor(what, lambda: next((shown for shown in self.session.visibleWindows(title)
                                          if shown != self.window), None))
        self.session.awaitFocus(box, what)
        return box

    def awaitClosed(self, title, what):
        waitFor(what, lambda: set(self.session.visibleWindows(title)) <= {self.window})

    def alive(self):
        return bool(self.session.visibleWindows("Velmora"))

    def tag(self, path):
        return shownTag(self.velmoraTag, path)

    def awaitTag(self, what, path, **fields):
        """The file's tag once it holds the fields given; if it never does, the failure says what it holds."""
        def matching():
            tag = self.tag(path)
            return tag if all(tag[name] == value for name, value in fields.items()) else None
        try:
            return waitFor(what, matching)
        except AssertionError:
            raise AssertionError("%s: %s holds %r" % (what, os.path.basename(path), self.tag(path))) from None

    def shot(self, name, unlike=None):
        self.session.awaitStillPicture("root", "the screen for " + name, unlike)
        self.session.screenshot("root", os.path.join(self.shots, name))

    # A point of the main window given in its template's dialog units (312 x 231).
    def pointAt(self, unitsX, unitsY):
        x, y, width, height = windowGeometry(self.session, self.window)
        return x + width * unitsX // 312, y + height * unitsY // 231

    def click(self, x, y, *button):
        self.session.xdotool("mousemove", "--sync", str(x), str(y), "click", *button)
        self.session.awaitClickDelivered(x, y)

    def focusTree(self):
        """A click on the tree's empty lower part gives it the focus and leaves its caret alone."""
        self.click(*self.pointAt(90, 200), "1")
