#!/usr/bin/env python3
"""velmora-tag.exe in Wine's console (a terminal Wine gives the program as its console): an error
names a file whose name is not ASCII as it is, and the progress of a long run is drawn in place
and ends with the count of all its files.

Usage: consoleUnderWine.py VELMORA_TAG_EXE WINEPREFIX
"""
import os
import pty
import re
import select
import sys
import tempfile

FILES = 6000
CONTROL = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


def inConsole(exe, prefix, folder, *args):
    """The bytes the program's console sends to its terminal."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.environ.update(WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all")
        os.execvp("wine", ["wine", exe, *args])
    out = b""
    while select.select([fd], [], [], 120)[0]:
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        out += data
    os.waitpid(pid, 0)
    return out


def screenLines(out):
    """The lines left on the screen: control sequences done, a carriage return starting over."""
    text = CONTROL.sub(b"", out).decode("utf-8", "replace")
    shown = [line.rstrip("\r").split("\r")[-1] for line in text.split("\n")]
    return [line for line in shown if line]


def main():
    exe, prefix = sys.argv[1], sys.argv[2]
    problems = []
    with tempfile.TemporaryDirectory(prefix="velmora-console-") as folder:
        missing = inConsole(exe, prefix, folder, "show", "\u0424\u0438\u043b\u044c\u043c.avi")
        wanted = "velmora-tag: \u0424\u0438\u043b\u044c\u043c.avi: No such file or directory"
        if wanted not in screenLines(missing):
            problems.append("the error reads %r, not %r" % (screenLines(missing), wanted))
        os.mkdir(os.path.join(folder, "big"))
        for i in range(FILES):
            open(os.path.join(folder, "big", "f%05d.avi" % i), "wb").close()
        run = inConsole(exe, prefix, folder, "set", "-y", "2001", "big\\*.avi")
        lines = screenLines(run)
        if b"[K" in CONTROL.sub(b"", run):
            problems.append("a control sequence shows as text: %r" % run[-200:])
        if not lines or not re.fullmatch(r"velmora-tag: %d of %d files, \d+ files/s" % (FILES, FILES), lines[-1]):
            problems.append("the last line is %r, not the final count" % (lines[-1:],))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
