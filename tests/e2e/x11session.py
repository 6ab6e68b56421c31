"""What the end-to-end scripts share: a private X server, the editor's session on it, and waiting."""

import os
import subprocess
import time

WAIT_SECONDS = 30


def trailer(movie, author, year, comment, genre, rating):
    fields = [(movie, 32), (author, 28), (year, 4), (comment, 48), ("%03d" % genre, 3)]
    body = b"".join(text.encode().ljust(width, b"\0") for text, width in fields)
    return body + bytes([rating & 0xFF]) + bytes(5) + b"KELMTAG"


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
