#!/usr/bin/env python3
"""Drives the real editor on a private X server with keys only, then reads what it wrote.

Usage: editKeysOnly.py VELMORA VELMORA_TAG SCREENSHOT_DIR

The desktop folder of a scratch home holds a tagged and an untagged movie file. The script moves to
the desktop root, expands it, selects the tagged file, tabs to Comment, types, presses Alt+S and
checks the trailer with velmora-tag. On the way it saves screenshots of the main window and of the
About box; Escape must then end the program with status 0.
"""

import os
import subprocess
import sys

from x11session import (NEW_COMMENT, TAGGED_FIELDS, WAIT_SECONDS, Display, Session, savedTag, scratchHome,
                        verdict, waitFor, writeTaggedMovie)


def main():
    velmora, velmoraTag, shots = sys.argv[1:4]
    os.makedirs(shots, exist_ok=True)
    with scratchHome("velmora-e2e-") as (home, desktop):
        tagged = writeTaggedMovie(os.path.join(desktop, "tagged.avi"))
        with open(os.path.join(desktop, "plain.avi"), "wb") as out:
            out.write(bytes(range(256)) * 4)
        before = open(tagged, "rb").read()

        with Display() as display:
            session = Session.inHome(display.name, home)
            editor = subprocess.Popen([velmora], env=session.env)
            try:
                editorWindow = session.focusWindow("Velmora")
                unexpanded = session.awaitStillPicture(editorWindow, "the editor")
                # The tree has the focus: its last root is the desktop; expand it, then its last
                # entry is tagged.avi (files come in name order).
                session.keys("End", "Right", "End")
                session.awaitStillPicture(editorWindow, "the expanded desktop", unlike=unexpanded)
                session.screenshot(editorWindow, os.path.join(shots, "main-window.png"))
                session.saveComment()
                saved = waitFor("the saved comment", lambda: savedTag(velmoraTag, tagged))

                session.keys("alt+a")
                about = session.windowNamed("About Velmora")
                session.awaitFocus(about, "the About box")
                session.awaitStillPicture(about, "the About box")
                session.screenshot(about, os.path.join(shots, "about-box.png"))
                session.keys("Escape")
                waitFor("the About box to close", lambda: not session.visibleWindows("About Velmora"))
                session.awaitFocus(editorWindow, "the editor")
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
        return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
