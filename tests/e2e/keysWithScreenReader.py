#!/usr/bin/env python3
"""No keystroke is lost to a command: with Orca running (which holds every key back until it has
looked at it) and without, text typed fast into a field is all saved by the Alt+S that follows,
and the caret stays where the typing left it after the save.

Usage: keysWithScreenReader.py VELMORA VELMORA_TAG SCREENSHOTS

Each round types over the Comment, at 5 and at 12 ms a key, presses Alt+S at once, then types
"X" and saves again: the file must hold the whole text, then the text with "X" at its end.
"""

import contextlib
import os
import subprocess
import sys

from orcasession import orca
from x11session import (onOwnSessionBus, Display, Session, openbox, savedTag, scratchHome, verdict, waitFor,
                        writeTaggedMovie, running)

TEXTS = ["new comment", "abc def ghi jkl"]
DELAYS_MS = [5, 12]


def typeFast(session, text, delay):
    session.xdotool("type", "--delay", str(delay), text)


def round(session, velmoraTag, movie, text, delay, problems, what):
    session.keys("ctrl+a")
    typeFast(session, text, delay)
    session.keys("alt+s")
    try:
        waitFor("%r saved" % text, lambda: savedTag(velmoraTag, movie, text))
    except AssertionError:
        problems.append("%s, %d ms a key: the file holds %r, not %r"
                        % (what, delay, savedTag(velmoraTag, movie, None) or shown(velmoraTag, movie), text))
        return False
    # The caret stays at the end of the text the save gave back.
    typeFast(session, "X", delay)
    session.keys("alt+s")
    try:
        waitFor("%r saved" % (text + "X"), lambda: savedTag(velmoraTag, movie, text + "X"))
    except AssertionError:
        problems.append("%s, %d ms a key: after the save, X went elsewhere: the file holds %r"
                        % (what, delay, shown(velmoraTag, movie)))
        return False
    return True


def shown(velmoraTag, movie):
    out = subprocess.run([velmoraTag, "show", "--json", movie], capture_output=True, text=True).stdout
    return out.strip()


def rounds(session, velmora, velmoraTag, movie, screenshots, problems, what):
    with running([velmora, movie], session.env):
        window = session.focusWindow("Velmora")
        session.awaitFocus(window, "the editor")
        session.keys(*["Tab"] * 6)  # tree, Movie, Author, Year, Genre, Rating, Comment
        for delay in DELAYS_MS:
            for text in TEXTS:
                if not round(session, velmoraTag, movie, text, delay, problems, what):
                    break
        session.screenshot(window, os.path.join(screenshots, "keys-%s.png" % what.replace(" ", "-")))


def main():
    status = onOwnSessionBus()
    if status is not None:
        return status

    velmora, velmoraTag, screenshots = sys.argv[1:4]
    os.makedirs(screenshots, exist_ok=True)
    problems = []
    for withOrca in (False, True):
        what = "with Orca" if withOrca else "without a screen reader"
        with scratchHome("velmora-keys-") as (home, desktop):
            movie = writeTaggedMovie(os.path.join(desktop, "movie.avi"))
            with Display() as display:
                session = Session.inHome(display.name, home, bus=os.environ["DBUS_SESSION_BUS_ADDRESS"])
                with openbox(session):
                    with orca(session.env, home) if withOrca else contextlib.nullcontext():
                        rounds(session, velmora, velmoraTag, movie, screenshots, problems, what)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
