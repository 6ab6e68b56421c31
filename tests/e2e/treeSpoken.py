#!/usr/bin/env python3
"""What Orca says of the tree: tabbing into it, and coming back to it when the About box closes,
it speaks the selected item, not only "Files tree".

Usage: treeSpoken.py VELMORA SCREENSHOTS
"""

import os
import sys

from orcasession import editorReadByOrca
from x11session import onOwnSessionBus, scratchHome, verdict, waitFor, writeTaggedMovie


def namesItemLast(utterances):
    """The selected item is named, and the tree is not named again after it: what Orca says of
    the item (its level, say) may follow its name."""
    named = [index for index, text in enumerate(utterances) if "movie.avi" in text]
    return named and not any("Files tree" in text for text in utterances[named[-1]:])


def saysItemLast(reader, after, what, problems):
    """After utterance number after, Orca's last words are of the selected item."""
    try:
        waitFor("Orca to speak the selected item " + what, lambda: namesItemLast(reader.spoken()[after:]))
        reader.awaitQuiet(what)
    except AssertionError:
        pass  # told below, with what Orca said
    if not namesItemLast(reader.spoken()[after:]):
        problems.append("%s Orca said %r, not the selected item last" % (what, reader.spoken()[after:]))


def main():
    status = onOwnSessionBus()
    if status is not None:
        return status

    velmora, screenshots = sys.argv[1:3]
    os.makedirs(screenshots, exist_ok=True)
    problems = []
    with scratchHome("velmora-spoken-") as (home, desktop):
        movie = writeTaggedMovie(os.path.join(desktop, "movie.avi"))
        with editorReadByOrca(velmora, home, movie) as (session, reader, window):
            before = len(reader.spoken())
            session.keys("Tab")
            # Orca echoes the key, then speaks the Movie field.
            waitFor("Orca to speak the Movie field", lambda: len(reader.spoken()) >= before + 2)
            before = len(reader.spoken())
            session.keys("shift+Tab")
            saysItemLast(reader, before, "tabbing back into the tree:", problems)
            session.keys("alt+a")
            about = session.windowNamed("About Velmora")
            session.awaitFocus(about, "the About box")
            before = len(reader.spoken())
            session.keys("Escape")
            session.awaitFocus(window, "the main window")
            saysItemLast(reader, before, "when the About box closed:", problems)
            session.screenshot(window, os.path.join(screenshots, "tree-spoken.png"))
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
