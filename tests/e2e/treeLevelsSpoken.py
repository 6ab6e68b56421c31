#!/usr/bin/env python3
"""What Orca says of the tree's items, as it says a GTK tree's: the item, its expanded state and
its level, on tabbing in and on every move; and, for the file the caret is on, whether it has a
tag now, which the disabled Have Tag check box shows but Tab never reaches.

Usage: treeLevelsSpoken.py VELMORA SCREENSHOTS
"""

import os
import sys

from orcasession import editorReadByOrca
from x11session import onOwnSessionBus, scratchHome, verdict, waitFor, writeTaggedMovie

UNTAGGED_BYTES = bytes(range(256)) * 4

# Desktop (level 1) holds a folder and two files (level 2), in the tree's order: clips, movie.avi,
# plain.avi. The editor starts on movie.avi, which has a tag.
MOVES = [
    # keys, what Orca must say, what it must not
    ("Down", ["plain.avi", "tree level 2", "Have Tag not checked"], []),
    ("Up", ["movie.avi", "tree level 2", "Have Tag checked"], ["not checked"]),
    ("Up", ["clips collapsed", "tree level 2"], ["Have Tag"]),
    ("Up", ["Desktop expanded", "tree level 1"], ["Have Tag"]),
    ("Left", ["Desktop collapsed"], []),
    ("Right", ["Desktop expanded"], []),
    ("Right", ["clips collapsed", "tree level 2"], ["Have Tag"]),
    ("Down", ["movie.avi", "tree level 2", "Have Tag checked"], ["not checked"]),
]


def saysAfter(reader, press, what, expected, unexpected, problems):
    """press() makes Orca speak of an item, whose name is the first expected phrase; its words
    from then on, once it falls quiet, hold every expected phrase and no unexpected one."""
    before = len(reader.spoken())
    press()
    heard = lambda: " ".join(reader.spoken()[before:])
    try:
        waitFor("Orca to say %r %s" % (expected[0], what), lambda: expected[0] in heard())
        reader.awaitQuiet(what)
    except AssertionError as failure:
        problems.append("%s; it said %r" % (failure, reader.spoken()[before:]))
        return
    missing = [phrase for phrase in expected if phrase not in heard()]
    wrong = [phrase for phrase in unexpected if phrase in heard()]
    if missing or wrong:
        problems.append("%s Orca said %r: without %r, with %r" % (what, reader.spoken()[before:], missing, wrong))


def main():
    status = onOwnSessionBus()
    if status is not None:
        return status

    velmora, screenshots = sys.argv[1:3]
    os.makedirs(screenshots, exist_ok=True)
    problems = []
    with scratchHome("velmora-levels-") as (home, desktop):
        movie = writeTaggedMovie(os.path.join(desktop, "movie.avi"))
        plain = os.path.join(desktop, "plain.avi")
        with open(plain, "wb") as untagged:
            untagged.write(UNTAGGED_BYTES)
        os.makedirs(os.path.join(desktop, "clips"))
        with editorReadByOrca(velmora, home, movie) as (session, reader, window):
            session.keys("Tab")
            reader.awaitSaid("Movie text")
            saysAfter(reader, lambda: session.keys("shift+Tab"), "tabbing into the tree:",
                      ["movie.avi", "tree level 2", "Have Tag checked"], ["not checked"], problems)
            for keys, expected, unexpected in MOVES:
                saysAfter(reader, lambda: session.keys(keys), "after %s:" % keys, expected, unexpected,
                          problems)
            # plain.avi, heard untagged, gets a tag: the reader hears the state it has now.
            writeTaggedMovie(plain)
            saysAfter(reader, lambda: session.keys("Down"), "on plain.avi once tagged:",
                      ["plain.avi", "tree level 2", "Have Tag checked"], ["not checked"], problems)
            session.screenshot(window, os.path.join(screenshots, "tree-levels-spoken.png"))
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
