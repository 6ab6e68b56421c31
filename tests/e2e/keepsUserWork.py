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
import time

from x11session import (TAGGED_FIELDS, WAIT_SECONDS, Display, Session, shownTag, startOpenbox, trailer, verdict,
                        waitFor, windowGeometry)

MOVIE_BYTES = bytes(range(256)) * 4


class User:
    def __init__(self, session, velmoraTag, problems):
        self.session = session
        self.velmoraTag = velmoraTag
        self.problems = problems
        self.window = session.windowNamed("Velmora")
        session.xdotool("windowactivate", "--sync", self.window)

    def keys(self, *keys):
        self.session.xdotool("key", "--clearmodifiers", "--delay", "80", *keys)
        time.sleep(0.2)

    def typeInto(self, tabs, text):
        """Tab `tabs` times from the focused control to a field and type over it."""
        self.keys(*["Tab"] * tabs, "ctrl+a")
        self.session.type(text)

    def focusTree(self):
        """A click on the tree's empty lower part gives it the focus and leaves its caret alone."""
        x, y, width, height = windowGeometry(self.session, self.window)
        self.session.xdotool("mousemove", "--sync", str(x + width * 90 // 312), str(y + height * 200 // 231),
                             "click", "1")
        time.sleep(0.2)

    def tag(self, path):
        return shownTag(self.velmoraTag, path)

    def waitForTag(self, what, path, check):
        try:
            return waitFor(what, lambda: check(self.tag(path)))
        except AssertionError:
            self.problems.append("%s: %s holds %r" % (what, os.path.basename(path), self.tag(path)))
            return None

    def question(self):
        """The "Save changes" box: a second window titled Velmora."""
        try:
            return waitFor("the question about unsaved edits", lambda: len(self.session.visibleWindows("Velmora")) == 2)
        except AssertionError:
            return False

    def noQuestion(self):
        return waitFor("the question to close", lambda: len(self.session.visibleWindows("Velmora")) == 1)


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


def mergedSaveAndTypedGenre(user, feature):
    subprocess.run([user.velmoraTag, "set", "--author", "CLI Author", feature], check=True)
    user.typeInto(1, "Edited")  # Movie, from the tree
    user.typeInto(3, "comedy")  # Genre, from Movie
    user.keys("alt+s")
    user.waitForTag("the merged save", feature,
                    lambda tag: tag["movie"] == "Edited" and tag["author"] == "CLI Author" and tag["genre"] == 7)


def folderKeepsTheForm(user, feature):
    user.focusTree()
    user.keys("Left")  # from feature.avi up to the folder Movies
    user.typeInto(6, "after the folder")  # Comment
    user.keys("alt+s")
    time.sleep(0.5)
    if user.session.visibleWindows("Error"):
        user.problems.append("saving after selecting the folder Movies showed an error")
        user.keys("Return")
    user.waitForTag("the save after selecting a folder", feature,
                    lambda tag: tag["comment"] == "after the folder" and tag["movie"] == "Edited")


def unsavedEditsAsk(user, feature):
    user.focusTree()
    user.keys("Right")  # from Movies onto feature.avi
    user.typeInto(1, "Unsaved")
    user.focusTree()
    user.keys("Down")  # onto pipe.avi
    if not user.question():
        user.problems.append("moving on with an unsaved edit asked nothing")
        return
    user.keys("Escape")  # Cancel: the edit and the file stay
    user.noQuestion()
    user.keys("alt+s")
    user.waitForTag("the edit kept by Cancel, saved to the same file", feature,
                    lambda tag: tag["movie"] == "Unsaved")
    user.focusTree()
    user.typeInto(1, "Dropped")
    user.focusTree()
    user.keys("Down")
    if not user.question():
        user.problems.append("the second unsaved edit asked nothing")
        return
    user.keys("alt+n")
    user.noQuestion()
    if user.tag(feature)["movie"] != "Unsaved":
        user.problems.append("No saved the edit it should drop")


def fifoDoesNotFreeze(user):
    user.focusTree()
    user.typeInto(1, "Piped")  # pipe.avi is selected and loaded as untagged
    user.keys("alt+s")
    try:
        user.session.windowNamed("Error")
    except AssertionError:
        user.problems.append("saving to a FIFO showed no message (the window froze?)")
        return
    user.keys("Return")
    waitFor("the message box to close", lambda: not user.session.visibleWindows("Error"))


def escapeAsksAndYesSaves(user, second, editor):
    user.focusTree()
    user.keys("Down")  # onto second.avi, dropping the FIFO's edit
    if user.question():
        user.keys("alt+n")
        user.noQuestion()
    user.typeInto(1, "Yes saved")
    user.keys("Escape")
    if not user.question():
        user.problems.append("Escape with an unsaved edit asked nothing")
        return None
    user.keys("Return")  # Yes, the default
    status = editor.wait(timeout=WAIT_SECONDS)
    if user.tag(second)["movie"] != "Yes saved":
        user.problems.append("Yes before leaving did not save: %r" % user.tag(second))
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
            wm = startOpenbox(session)
            editor = subprocess.Popen([velmora], env=session.env)
            try:
                user = User(session, velmoraTag, problems)
                user.keys("End", "Right", "Down", "Right", "Down")  # Desktop, Movies, feature.avi
                mergedSaveAndTypedGenre(user, paths["feature.avi"])
                folderKeepsTheForm(user, paths["feature.avi"])
                unsavedEditsAsk(user, paths["feature.avi"])
                fifoDoesNotFreeze(user)
                status = escapeAsksAndYesSaves(user, paths["second.avi"], editor)
                if status not in (None, 0):
                    problems.append("exit status %d after Escape and Yes" % status)
            except AssertionError as failure:  # a step that never came: what went before says why
                problems.append(str(failure))
            finally:
                if editor.poll() is None:
                    editor.kill()
                    editor.wait()
                wm.terminate()
                wm.wait()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
