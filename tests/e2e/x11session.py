#!/usr/bin/env python3
"""What the end-to-end scripts share: a private X server, an xdotool session on it, waiting, and
the files and tag they put before the programs.

Run as a program it is the one way our shell scripts get an X server:
x11session.py COMMAND [ARGS...] runs COMMAND with DISPLAY set to a private Xvfb and passes on
its exit status.
"""

import contextlib
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

# Every wait's bound, which only guards against a hang: a loaded machine took over half a
# minute to map the editor's first window.
WAIT_SECONDS = 60

# A bus address that names no bus. Without any address libdbus would autolaunch a session bus
# wherever the machine has a D-Bus machine id, and leak when that fails: the programs under test
# are always told plainly which bus they have.
NO_BUS = "disabled:"

# The tag of every tagged movie file the scripts write, and the comment they type over its own.
TAGGED_FIELDS = {"movie": "Night Run", "author": "A. Smith", "year": "1999",
                 "comment": "Director's cut", "genre": 10, "rating": 2}
NEW_COMMENT = "Seen twice"
MOVIE_BYTES = bytes(range(256)) * 8


def trailer(movie, author, year, comment, genre, rating):
    fields = [(movie, 32), (author, 28), (year, 4), (comment, 48), ("%03d" % genre, 3)]
    body = b"".join(text.encode().ljust(width, b"\0") for text, width in fields)
    return body + bytes([rating & 0xFF]) + bytes(5) + b"KELMTAG"


def writeTaggedMovie(path):
    with open(path, "wb") as out:
        out.write(MOVIE_BYTES + trailer(**TAGGED_FIELDS))
    return path


@contextlib.contextmanager
def scratchHome(prefix):
    """A home of its own with an empty Desktop folder, the editor's last tree root; removed after."""
    home = tempfile.mkdtemp(prefix=prefix)
    try:
        desktop = os.path.join(home, "Desktop")
        os.makedirs(desktop)
        yield home, desktop
    finally:
        shutil.rmtree(home, ignore_errors=True)


def savedTag(velmoraTag, path, comment=NEW_COMMENT):
    """The file's tag once it carries comment, else None."""
    out = subprocess.run([velmoraTag, "show", "--json", path], check=True, capture_output=True, text=True)
    tag = json.loads(out.stdout)
    return tag if tag["comment"] == comment else None


def verdict(problems):
    """The script's exit status: 0, or 1 after printing what went wrong."""
    if problems:
        print("\n".join(problems))
        return 1
    return 0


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
    """A private Xvfb server, chosen by the server itself through -displayfd.

    Xvfb now and then ends before it names a display (other servers, on this machine or in
    another mount namespace sharing its sockets, start at the same moment): it is started again a
    few times, and what it said is shown if it never comes up."""

    ATTEMPTS = 5

    def __enter__(self):
        for _ in range(self.ATTEMPTS):
            with tempfile.TemporaryFile("w+") as log:
                number = self.start(log)
                if number:
                    self.name = ":" + number
                    return self
                self.server.wait()
                log.seek(0)
                said = log.read().strip()
        raise AssertionError("Xvfb never named a display (status %d); it said: %s"
                             % (self.server.returncode, said or "nothing"))

    def start(self, log):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                        "-nolisten", "tcp"], pass_fds=[write], stderr=log)
        os.close(write)
        with os.fdopen(read) as pipe:
            return pipe.readline().strip()

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()


class Session:
    """xdotool and screenshots on one X display, for the programs started with env."""

    def __init__(self, env):
        self.env = env

    @classmethod
    def inHome(cls, display, home, bus=NO_BUS):
        """The Linux editor's session: Qt on the X server, with home's settings and a runtime folder,
        and the session bus given (none by default), whatever bus the caller's environment names."""
        env = dict(os.environ, DISPLAY=display, HOME=home, QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS=bus,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        return cls(env)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True).stdout.split()

    def visibleWindows(self, name):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                              env=self.env, capture_output=True, text=True).stdout.split()

    def windowNamed(self, name):
        try:
            return waitFor("the window " + name, lambda: (self.visibleWindows(name) or [None])[0])
        except AssertionError as failure:
            raise AssertionError("%s; the windows shown: %s" % (failure, self.shownWindowNames() or "none")) from None

    def shownWindowNames(self):
        names = []
        for window in self.visibleWindows(".*"):
            names += subprocess.run(["xdotool", "getwindowname", window], env=self.env, capture_output=True,
                                    text=True).stdout.splitlines()
        return ", ".join(repr(name) for name in names if name)

    def focusWindow(self, name):
        window = self.windowNamed(name)
        self.xdotool("windowfocus", "--sync", window)
        return window

    def focusedWindow(self):
        return (subprocess.run(["xdotool", "getwindowfocus"], env=self.env, capture_output=True,
                               text=True).stdout.split() or [None])[0]

    def awaitFocus(self, window, what):
        """Keys go to the window with the X focus, and a window shown or closed takes or gives it
        back in its own time (the window manager's or Qt's): keys typed before would go astray."""
        waitFor("the focus on " + what, lambda: self.focusedWindow() == window)

    def awaitPopup(self, window):
        """The first other window of window's program to show, such as a menu it pops up."""
        pid = self.xdotool("getwindowpid", window)[0]

        def popup():
            shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", pid], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            return next((other for other in shown if other != window), None)
        return waitFor("a popup of the window " + window, popup)

    def awaitClickDelivered(self, x, y):
        """A window manager holds the pointer while it looks at a click, and keys typed meanwhile
        overtake the click; a move of the pointer after it completes once the click has gone on."""
        try:
            subprocess.run(["xdotool", "mousemove", "--sync", str(x - 1), str(y - 1)], env=self.env, check=True,
                           capture_output=True, timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise AssertionError("timed out waiting for the click at %d,%d to be delivered" % (x, y))

    def picture(self, window):
        return subprocess.run(["import", "-window", window, "rgb:-"], env=self.env, check=True,
                              capture_output=True).stdout

    def awaitStillPicture(self, window, what, unlike=None):
        """Waits until window looks the same twice in a row (and, given unlike, differs from it): the
        keys before have been handled and painted, as far as a picture can tell."""
        last = [self.picture(window)]

        def still():
            now = self.picture(window)
            settled = now == last[0] and now != unlike
            last[0] = now
            return settled
        waitFor(what + " to be painted", still)
        return last[0]

    # Keys go to the focused window as real input: Qt ignores events sent to a named window.
    def keys(self, *keys):
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def saveComment(self, text=NEW_COMMENT):
        """From the tree, with a file selected: replaces its Comment and presses Alt+S."""
        self.keys(*["Tab"] * 6)  # tree, Movie, Author, Year, Genre, Rating, Comment
        self.keys("ctrl+a")
        self.type(text)
        self.keys("alt+s")

    def screenshot(self, window, path):
        subprocess.run(["import", "-window", window, path], env=self.env, check=True)


@contextlib.contextmanager
def running(command, env, **options):
    """A program for the length of a with block; killed at its end unless it has ended."""
    program = subprocess.Popen(command, env=env, **options)
    try:
        yield program
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def startOpenbox(session):
    """Openbox once it manages the screen; if it ends before or takes too long, what it said is shown.

    Openbox names itself on the root window before it is ready for the first window to map (a
    window mapped in between stays unmapped under Debian 13's): its --startup command is what
    runs once it is."""
    logPath = os.path.join(session.env["HOME"], "openbox.log")
    readyPath = os.path.join(session.env["HOME"], "openbox.ready")
    with open(logPath, "w") as log:
        wm = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + shlex.quote(readyPath)],
                              env=session.env, stdout=log, stderr=subprocess.STDOUT)
    try:
        waitFor("openbox to manage the screen", lambda: wm.poll() is not None or os.path.exists(readyPath))
        if wm.poll() is not None:
            raise AssertionError("openbox ended with status %d before managing the screen" % wm.returncode)
    except AssertionError as failure:
        if wm.poll() is None:
            wm.kill()
            wm.wait()
        with open(logPath) as log:
            raise AssertionError("%s; openbox said: %s" % (failure, log.read().strip() or "nothing")) from None
    return wm


@contextlib.contextmanager
def openbox(session):
    """Openbox managing the session's screen for the length of a with block."""
    wm = startOpenbox(session)
    try:
        yield wm
    finally:
        wm.terminate()
        wm.wait()


def shownTag(velmoraTag, path):
    """The file's tag as velmora-tag reads it."""
    out = subprocess.run([velmoraTag, "show", "--json", path], check=True, capture_output=True, text=True)
    return json.loads(out.stdout)


def windowGeometry(session, window):
    """X, Y, width and height of a window as the X server has it."""
    values = dict(line.split("=") for line in session.xdotool("getwindowgeometry", "--shell", window))
    return [int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT")]


def onOwnSessionBus():
    """Runs this script again on a session bus of its own (dbus-run-session), where the
    accessibility bus starts on demand, and gives that run's exit status; None in that run. The
    run has a runtime folder of its own too: the accessibility bus puts its socket there, or in
    the user's one shared folder, where two runs at once would take each other's."""
    if os.environ.get("VELMORA_OWN_BUS") == "1":
        return None
    runtime = tempfile.mkdtemp(prefix="velmora-bus-")
    try:
        env = dict(os.environ, VELMORA_OWN_BUS="1", XDG_RUNTIME_DIR=runtime)
        # Without DISPLAY the accessibility library asks the session bus, not an X server.
        env.pop("DISPLAY", None)
        return subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv], env=env).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def runOnPrivateDisplay(command):
    with Display() as display:
        status = subprocess.run(command, env=dict(os.environ, DISPLAY=display.name)).returncode
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(runOnPrivateDisplay(sys.argv[1:]))
