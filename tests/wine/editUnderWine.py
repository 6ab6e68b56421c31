#!/usr/bin/env python3
"""Drives velmora.exe under Wine with keys only, then reads the trailer it wrote.

Usage: editUnderWine.py VELMORA_EXE WINEPREFIX SCREENSHOT_DIR   (on the X display already set)

The prefix's desktop folder holds a tagged and an untagged movie file. The script focuses the main
window, moves to the desktop root, expands it, selects the tagged file, tabs to Comment, types,
presses Alt+S and compares the file's last 128 bytes with the expected trailer. Escape must then
end the program with status 0. Screenshots of the whole screen go to SCREENSHOT_DIR.
"""

import os
import pwd
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from editKeysOnly import trailer, waitFor  # noqa: E402  the Linux run's fixture and polling

FIELDS = {"movie": "Night Run", "author": "A. Smith", "year": "1999", "comment": "Director's cut",
          "genre": 10, "rating": 2}
NEW_COMMENT = b"Seen twice"
COMMENT_OFFSET = 64
MOVIE_BYTES = bytes(range(256)) * 8


def expectedTrailer():
    """The comment's new bytes and terminator over the old ones; the rest of the field stays."""
    old = trailer(**FIELDS)
    end = COMMENT_OFFSET + len(NEW_COMMENT) + 1
    return old[:COMMENT_OFFSET] + NEW_COMMENT + b"\0" + old[end:]


class Wine:
    def __init__(self, prefix):
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all")

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True).stdout.split()

    def windowNamed(self, name):
        def search():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            return found[0] if found else None
        return waitFor("the window " + name, search)

    def keys(self, *keys):
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)


def lastBytes(path):
    with open(path, "rb") as movie:
        movie.seek(-128, os.SEEK_END)
        return movie.read()


def run(exe, wine, desktop, shots, logs):
    tagged = os.path.join(desktop, "tagged.avi")
    with open(tagged, "wb") as out:
        out.write(MOVIE_BYTES + trailer(**FIELDS))
    with open(os.path.join(desktop, "plain.avi"), "wb") as out:
        out.write(bytes(range(256)) * 4)
    # Output to files: Wine's helper processes inherit the handles and outlive the program.
    with open(os.path.join(logs, "stdout"), "wb") as out, open(os.path.join(logs, "stderr"), "wb") as err:
        editor = subprocess.Popen(["wine", exe], env=wine.env, stdout=out, stderr=err)
    try:
        window = wine.windowNamed("Velmora")
        wine.xdotool("windowfocus", "--sync", window)
        # The tree has the focus: its last root is the desktop; expand it, then its last entry is
        # tagged.avi (files come in name order).
        wine.keys("End", "Right", "End")
        wine.keys(*["Tab"] * 6)  # tree, Movie, Author, Year, Genre, Rating, Comment
        wine.keys("ctrl+a")
        wine.xdotool("type", "--delay", "20", NEW_COMMENT.decode())
        wine.keys("alt+s")
        waitFor("the saved trailer", lambda: lastBytes(tagged) == expectedTrailer())
        time.sleep(0.3)
        wine.screenshot(os.path.join(shots, "velmora-wine.png"))
        wine.keys("Escape")
        status = editor.wait(timeout=30)
    finally:
        if editor.poll() is None:
            editor.kill()
            editor.wait()
    problems = []
    with open(tagged, "rb") as movie:
        if movie.read()[:-128] != MOVIE_BYTES:
            problems.append("the movie bytes before the trailer changed")
    if status != 0:
        problems.append("exit status %d after Escape" % status)
    return problems


def main():
    exe, prefix, shots = sys.argv[1:4]
    os.makedirs(shots, exist_ok=True)
    desktop = os.path.join(prefix, "drive_c", "users", pwd.getpwuid(os.getuid()).pw_name, "Desktop")
    with tempfile.TemporaryDirectory(prefix="velmora-wine-") as logs:
        try:
            problems = run(exe, Wine(prefix), desktop, shots, logs)
        finally:
            for name in ("tagged.avi", "plain.avi"):
                if os.path.exists(os.path.join(desktop, name)):
                    os.remove(os.path.join(desktop, name))
    print("\n".join(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
