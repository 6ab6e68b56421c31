#!/usr/bin/env python3
"""Saves a tag with the real editor under a shell's file-size limit, as a user's `ulimit -f` sets it.

Usage: saveUnderSizeLimit.py VELMORA SCREENSHOT_DIR

The editor opens an untagged 4,000-byte file (velmora FILE) under `ulimit -f 4`, so appending the
128-byte trailer would pass the 4,096-byte limit. The save must fail as a whole: the editor stays
up and says "File too large", the file keeps its 4,000 bytes, and Escape, once the question about
the unsaved edit is answered No, then ends the program with status 0. Killed by SIGXFSZ instead, it would leave a torn trailer behind.
"""

import os
import subprocess
import sys

from x11session import WAIT_SECONDS, Display, Session, scratchHome, verdict, waitFor

MOVIE_BYTES = bytes(range(250)) * 16  # 4,000 bytes, no tag


def closeBoxThenEditor(session, editorWindow, editor, shots, problems):
    box = session.windowNamed("Error")
    session.awaitStillPicture("root", "the message box")
    session.screenshot("root", os.path.join(shots, "save-past-size-limit.png"))
    session.xdotool("windowfocus", "--sync", box)
    session.keys("Return")
    waitFor("the message box to close", lambda: not session.visibleWindows("Error"))
    session.xdotool("windowfocus", "--sync", editorWindow)
    session.keys("Escape")
    # The edit was never saved: the editor asks about it first, and No lets it go.
    waitFor("the question about the unsaved edit", lambda: len(session.visibleWindows("Velmora")) == 2)
    session.keys("alt+n")
    status = editor.wait(timeout=WAIT_SECONDS)
    if status != 0:
        problems.append("exit status %d after Escape" % status)


def main():
    velmora, shots = sys.argv[1:3]
    os.makedirs(shots, exist_ok=True)
    with scratchHome("velmora-fsize-") as (home, desktop):
        movie = os.path.join(desktop, "limited.avi")
        with open(movie, "wb") as out:
            out.write(MOVIE_BYTES)

        problems = []
        with Display() as display:
            session = Session.inHome(display.name, home)
            editor = subprocess.Popen(["bash", "-c", 'ulimit -f 4 && exec "$0" "$1"', velmora, movie],
                                      env=session.env)
            try:
                editorWindow = session.focusWindow("Velmora")
                # The file is selected: Tab to Movie, type, save.
                session.keys("Tab")
                session.type("Past the limit")
                session.keys("alt+s")
                waitFor("the error box or the editor's end",
                        lambda: session.visibleWindows("Error") or editor.poll() is not None)
                if editor.poll() is not None:
                    problems.append("the editor ended during the save (status %d)" % editor.returncode)
                else:
                    closeBoxThenEditor(session, editorWindow, editor, shots, problems)
            finally:
                if editor.poll() is None:
                    editor.kill()
                    editor.wait()

        after = open(movie, "rb").read()
        if after != MOVIE_BYTES:
            problems.append("the file changed: %d bytes, ends with %r" % (len(after), after[-16:]))
        return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
