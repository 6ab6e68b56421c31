#!/usr/bin/env python3
"""The editor under openbox keeps the user's work: unsaved edits, other programs' changes, typed
genres, folders in a dotted home, and a FIFO that must not freeze the window.

Usage: keepsUserWork.py VELMORA VELMORA_TAG

The home is a folder named "john.doe"; its Desktop holds the folder Movies with feature.avi
(tagged), pipe.avi (a FIFO) and second.avi (tagged). Keys only, as a user would press them:
- velmora-tag changes feature.avi's author after the load; an edit of Movie and a typed genre
  "comedy" are saved, and the author stays what velmora-tag wrote;
- selecting the folder Movies keeps the form, and a save still goes to feature.avi;
- an unsaved edit and Down ask "Save changes"; Cancel keeps the edit and the file, No drops it;
- saving to the FIFO says so at once instead of freezing;
- Esc with an edit asks too, and Yes saves it before the program ends.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from editorWindow import EditorWindow
from x11session import TAGGED_FIELDS, WAIT_SECONDS, Display, Session, openbox, running, trailer, verdict

MOVIE_BYTES = bytes(range(256)) * 4
QUESTION = "the question about unsaved edits"


def expectTag(user, problems, what, path, **fields):
    try:
        user.awaitTag(what, path, **fields)
    except AssertionError as failure:
        problems.append(str(failure))


def asks(user, problems, after):
    """Whether the "Save changes" box (a second window titled Velmora) came and took the focus."""
    try:
        user.awaitBox("Velmora", QUESTION)
        return True
    except AssertionError as failure:
        problems.append("%s: %s" % (after, failure))
        return False


def answer(user, key):
    user.keys(key)
    user.awaitClosed("Velmora", "the question to close after " + key)
    user.awaitFocus()


def writeMovies(desktop):
    movies = os.path.join(desktop, "Movies")
    os.makedirs(movies)
    paths = {}
    for name, movie in (("feature.avi", "Feature"), ("second.avi", "Second")):
        paths[name] = os.path.join(movies, name)
        with open(paths[name], "wb") as out:
            out.write(MOVIE_BYTES + trailer(**dict(TAGGED_FIELDS, movie=movie)))
    paths["pipe.avi"] = os.path.join(movies, "pipe.avi")
    os.mkfifo(paths["pipe.avi"])
    return paths


def openFeature(user):
    """Down to feature.avi by keys, until the screen shows its tag: the next step changes the file."""
    start = user.session.picture(user.window)
    user.keys("End", "Right", "Down", "Right")  # Desktop, expanded; Movies, expanded
    expanded = user.session.awaitStillPicture(user.window, "the folder Movies expanded", unlike=start)
    user.keys("Down")
    user.session.awaitStillPicture(user.window, "feature.avi loaded", unlike=expanded)


def mergedSaveAndTypedGenre(user, problems, feature):
    subprocess.run([user.velmoraTag, "set", "--author", "CLI Author", feature], check=True)
    user.typeInto(1, "Edited")  # Movie, from the tree
    user.typeInto(3, "comedy")  # Genre, from Movie
    user.keys("alt+s")
    expectTag(user, problems, "the merged save", feature, movie="Edited", author="CLI Author", genre=7)


def folderKeepsTheForm(user, problems, feature):
    user.focusTree()
    user.keys("Left")  # from feature.avi up to the folder Movies
    user.typeInto(6, "after the folder")  # Comment
    user.keys("alt+s")
    expectTag(user, problems, "the save after selecting a folder", feature, comment="after the folder",
              movie="Edited")
    if user.session.visibleWindows("Error"):  # shown with the save or instead of it
        problems.append("saving after selecting the folder Movies showed an error")
        user.keys("Return")
        user.awaitClosed("Error", "the error to close")
        user.awaitFocus()


def unsavedEditsAsk(user, problems, feature):
    user.focusTree()
    user.keys("Right")  # from Movies onto feature.avi
    user.typeInto(1, "Unsaved")
    user.focusTree()
    user.keys("Down")  # onto pipe.avi
    if not asks(user, problems, "moving on with an unsaved edit"):
        return
    answer(user, "Escape")  # Cancel: the edit and the file stay
    user.keys("alt+s")
    expectTag(user, problems, "the edit kept by Cancel, saved to the same file", feature, movie="Unsaved")
    user.focusTree()
    user.typeInto(1, "Dropped")
    user.focusTree()
    user.keys("Down")
    if not asks(user, problems, "the second unsaved edit"):
        return
    answer(user, "alt+n")  # the box is gone: a save it made would be in the file by now
    if user.tag(feature)["movie"] != "Unsaved":
        problems.append("No saved the edit it should drop")


def fifoDoesNotFreeze(user, problems):
    user.focusTree()
    user.typeInto(1, "Piped")  # pipe.avi is selected and loaded as untagged
    user.keys("alt+s")
    try:
        user.awaitBox("Error", "the message about the FIFO")
    except AssertionError as failure:
        problems.append("saving to a FIFO showed no message (the window froze?): %s" % failure)
        return
    user.keys("Return")
    user.awaitClosed("Error", "the message box to close")
    user.awaitFocus()


def escapeAsksAndYesSaves(user, problems, second, editor):
    user.focusTree()
    user.keys("Down")  # onto second.avi, with the FIFO's edit unsaved
    if asks(user, problems, "moving on from the FIFO's unsaved edit"):
        answer(user, "alt+n")
    user.typeInto(1, "Yes saved")
    user.keys("Escape")
    if not asks(user, problems, "Escape with an unsaved edit"):
        return None
    user.keys("Return")  # Yes, the default
    status = editor.wait(timeout=WAIT_SECONDS)
    if user.tag(second)["movie"] != "Yes saved":
        problems.append("Yes before leaving did not save: %r" % user.tag(second))
    return status


def main():
    velmora, velmoraTag = sys.argv[1:3]
    problems = []
    scratch = tempfile.mkdtemp(prefix="velmora-work-")
    try:
        home = os.path.join(scratch, "john.doe")
        desktop = os.path.join(home, "Desktop")
        paths = writeMovies(desktop)
        with Display() as display:
            session = Session.inHome(display.name, home)
            with openbox(session), running([velmora], session.env) as editor:
                try:
                    user = EditorWindow(session, velmoraTag)
                    openFeature(user)
                    mergedSaveAndTypedGenre(user, problems, paths["feature.avi"])
                    folderKeepsTheForm(user, problems, paths["feature.avi"])
                    unsavedEditsAsk(user, problems, paths["feature.avi"])
                    fifoDoesNotFreeze(user, problems)
                    status = escapeAsksAndYesSaves(user, problems, paths["second.avi"], editor)
                    if status not in (None, 0):
                        problems.append("exit status %d after Escape and Yes" % status)
                except AssertionError as failure:  # a step that never came: what went before says why
                    problems.append(str(failure))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
