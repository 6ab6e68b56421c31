#!/usr/bin/env python3
"""Drives velmora.exe under Wine with keys only, then reads the trailers it wrote.

Usage: editUnderWine.py VELMORA_EXE WINEPREFIX SCREENSHOT_DIR   (on the X display already set)

The prefix's desktop folder holds a read-only tagged file, an untagged one and a tagged one. In one
run the script focuses the main window, moves to the desktop root, expands it, selects the tagged
file, tabs to Comment, types, presses Alt+S and compares the file's last 128 bytes with the
expected trailer; Escape must then end the program with status 0. A second run tries the same on
the read-only file, which must bring up the "Error" box and leave the file as it was; Escape then
asks about the unsaved edit, and No ends the program. Screenshots of the whole screen go to
SCREENSHOT_DIR.
"""

import os
import pwd
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from x11session import (MOVIE_BYTES, NEW_COMMENT, TAGGED_FIELDS, Session, trailer, verdict,  # noqa: E402
                        waitFor, writeTaggedMovie)

COMMENT_OFFSET, COMMENT_WIDTH = 64, 48
# Tree keys from the start: the last root is the desktop; expand it; its files come in name order.
TAGGED_KEYS = ["End", "Right", "End"]
LOCKED_KEYS = TAGGED_KEYS + ["Up", "Up"]


def expectedTrailer():
    """The comment's new bytes, zeros after them to the field's end (nothing of the old text is
    left); the other fields as they were."""
    old = trailer(**TAGGED_FIELDS)
    end = COMMENT_OFFSET + COMMENT_WIDTH
    return old[:COMMENT_OFFSET] + NEW_COMMENT.encode().ljust(COMMENT_WIDTH, b"\0") + old[end:]


def contents(path):
    with open(path, "rb") as movie:
        return movie.read()


class Editor:
    """One run of velmora.exe, its output going to files: Wine's helper processes inherit the
    handles and outlive the program, and would hold a pipe open."""

    def __init__(self, exe, prefix, logs):
        self.session = Session(dict(os.environ, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all"))
        with open(os.path.join(logs, "stdout"), "ab") as out, open(os.path.join(logs, "stderr"), "ab") as err:
            self.process = subprocess.Popen(["wine", exe], env=self.session.env, stdout=out, stderr=err)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def typeComment(self, treeKeys):
        """Selects a file in the tree and replaces the Comment, then presses Alt+S."""
        self.session.focusWindow("Velmora")
        self.session.keys(*treeKeys)
        self.session.saveComment()

    def screenshot(self, path):
        time.sleep(0.3)  # the last paint after the keys
        self.session.screenshot("root", path)

    def endWithEscape(self, unsavedEdit=False):
        main = self.session.visibleWindows("Velmora")
        self.session.keys("Escape")
        if unsavedEdit:
            # The edit was never saved: the editor asks about it first, and No lets it go.
            box = waitFor("the question about the unsaved edit",
                          lambda: [w for w in self.session.visibleWindows("Velmora") if w not in main])[0]
            self.session.xdotool("windowfocus", "--sync", box)
            self.session.keys("alt+n")
        return self.process.wait(timeout=30)


def saveTagged(exe, prefix, logs, tagged, shots):
    with Editor(exe, prefix, logs) as editor:
        editor.typeComment(TAGGED_KEYS)
        waitFor("the saved trailer", lambda: contents(tagged)[-128:] == expectedTrailer())
        editor.screenshot(os.path.join(shots, "velmora-wine.png"))
        status = editor.endWithEscape()
    problems = [] if contents(tagged)[:-128] == MOVIE_BYTES else ["the movie bytes before the trailer changed"]
    return problems + ([] if status == 0 else ["exit status %d after Escape" % status])


def refuseLocked(exe, prefix, logs, locked, shots):
    before = contents(locked)
    with Editor(exe, prefix, logs) as editor:
        editor.typeComment(LOCKED_KEYS)
        editor.session.focusWindow("Error")
        editor.screenshot(os.path.join(shots, "velmora-wine-read-only.png"))
        editor.session.keys("Return")
        waitFor("the Error box to close", lambda: not editor.session.visibleWindows("Error"))
        editor.session.focusWindow("Velmora")
        status = editor.endWithEscape(unsavedEdit=True)
    problems = [] if contents(locked) == before else ["the read-only file changed"]
    return problems + ([] if status == 0 else ["exit status %d after Escape" % status])


def main():
    exe, prefix, shots = sys.argv[1:4]
    os.makedirs(shots, exist_ok=True)
    desktop = os.path.join(prefix, "drive_c", "users", pwd.getpwuid(os.getuid()).pw_name, "Desktop")
    files = {name: os.path.join(desktop, name) for name in ("locked.avi", "plain.avi", "tagged.avi")}
    writeTaggedMovie(files["locked.avi"])
    writeTaggedMovie(files["tagged.avi"])
    with open(files["plain.avi"], "wb") as out:
        out.write(MOVIE_BYTES)
    os.chmod(files["locked.avi"], 0o444)  # Wine keeps the read-only attribute as missing write bits
    try:
        with tempfile.TemporaryDirectory(prefix="velmora-wine-") as logs:
            problems = saveTagged(exe, prefix, logs, files["tagged.avi"], shots)
            problems += refuseLocked(exe, prefix, logs, files["locked.avi"], shots)
    finally:
        for path in files.values():
            os.chmod(path, 0o644)
            os.remove(path)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
