#!/usr/bin/env python3
"""Drives the real editor on a private X server with keys only, then reads what it wrote.

Usage: editKeysOnly.py VELMORA VELMORA_TAG SCREENSHOT_DIR

The desktop folder of a scratch home holds a tagged and an untagged movie file. The script moves to
the desktop root, expands it, selects the tagged file, tabs to Comment, types, presses Alt+S and
checks the trailer with velmora-tag. On the way it saves screenshots of the main window and of the
About box; Escape must then end the program with status 0.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

TAGGED_FIELDS = {"movie": "Night Run", "author": "A. Smith", "year": "1999",
                 "comment": "Director's cut", "genre": 10, "rating": 2}
NEW_COMMENT = "Seen twice"
WAIT_SECONDS = 30


def trailer(movie, author, year, comment, genre, rating):
    fields = [(movie, 32), (author, 28), (year, 4), (comment, 48), ("%03d" % genre, 3)]
    body = b"".join(text.encode().ljust(width, b"\0") for text, width in fields)
    return body + bytes([rating & 0xFF]) + bytes(5) + b"KELMTAG"


def waitFor(what, condition):
    """Polls until condition() gives a true value; the deadline only guards against a hang."""
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


class Display:
    """A private Xvfb server, chosen by the server itself through -displayfd."""

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                        "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            self.name = ":" + pipe.readline().strip()
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()


class Session:
    def __init__(self, display, home):
        self.env = dict(os.environ, DISPLAY=display, HOME=home, QT_QPA_PLATFORM="xcb",
                        XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True).stdout.split()

    def visibleWindows(self, name):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                              env=self.env, capture_output=True, text=True).stdout.split()

    def windowNamed(self, name):
        return waitFor("the window " + name, lambda: (self.visibleWindows(name) or [None])[0])

    # Keys go to the focused window as real input: Qt ignores events sent to a named window.
    def keys(self, *keys):
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def screenshot(self, window, path):
        subprocess.run(["import", "-window", window, path], env=self.env, check=True)


def savedTag(velmoraTag, path):
    """The file's tag once it carries the new comment, else None."""
    out = subprocess.run([velmoraTag, "show", "--json", path], check=True, capture_output=True, text=True)
    tag = json.loads(out.stdout)
    return tag if tag["comment"] == NEW_COMMENT else None


def main():
    velmora, velmoraTag, shots = sys.argv[1:4]
    os.makedirs(shots, exist_ok=True)
    home = tempfile.mkdtemp(prefix="velmora-e2e-")
    try:
        desktop = os.path.join(home, "Desktop")
        os.makedirs(desktop)
        tagged = os.path.join(desktop, "tagged.avi")
        with open(tagged, "wb") as out:
            out.write(bytes(range(256)) * 8 + trailer(**TAGGED_FIELDS))
        with open(os.path.join(desktop, "plain.avi"), "wb") as out:
            out.write(bytes(range(256)) * 4)
        before = open(tagged, "rb").read()

        with Display() as display:
            session = Session(display.name, home)
            editor = subprocess.Popen([velmora], env=session.env)
            try:
                editorWindow = session.windowNamed("Velmora")
                session.xdotool("windowfocus", "--sync", editorWindow)
                # The tree has the focus: its last root is the desktop; expand it, then its last
                # entry is tagged.avi (files come in name order).
                session.keys("End", "Right", "End")
                time.sleep(0.5)
                session.screenshot(editorWindow, os.path.join(shots, "main-window.png"))
                # Tab order: tree, Movie, Author, Year, Genre, Rating, Comment.
                session.keys(*["Tab"] * 6)
                session.keys("ctrl+a")
                session.type(NEW_COMMENT)
                session.keys("alt+s")
                saved = waitFor("the saved comment", lambda: savedTag(velmoraTag, tagged))

                session.keys("alt+a")
                about = session.windowNamed("About Velmora")
                time.sleep(0.5)
                session.screenshot(about, os.path.join(shots, "about-box.png"))
                session.keys("Escape")
                waitFor("the About box to close", lambda: not session.visibleWindows("About Velmora"))
                session.keys("Escape")
                status = editor.wait(timeout=WAIT_SECONDS)
            finally:
                if editor.poll() is None:
                    editor.kill()
                    editor.wait()

        expected = dict(TAGGED_FIELDS, comment=NEW_COMMENT)
        wrong = {key: (saved[key], value) for key, value in expected.items() if saved[key] != value}
        after = open(tagged, "rb").read()
        problems = []
        if wrong:
            problems.append("fields after saving (got, expected): %r" % wrong)
        if len(after) != len(before) or after[:-128] != before[:-128]:
            problems.append("the movie bytes before the trailer changed")
        if status < 0:
            problems.append("the editor died of signal %d after Escape" % -status)
        elif status != 0:
            problems.append("exit status %d after Escape" % status)
        if problems:
            print("\n".join(problems))
            return 1
        return 0
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
