#!/usr/bin/env python3
"""The editor's command line where no window can open: the options answer, anything else is refused
in one plain line with status 1, never an abort.

Usage: commandLine.py VELMORA
"""

import os
import subprocess
import sys
import tempfile

from x11session import NO_BUS, verdict

# Every way of finding no display: none named, an X display with no server, a Wayland socket
# that is not there.
NO_DISPLAY = [
    {"QT_QPA_PLATFORM": "xcb"},
    {"QT_QPA_PLATFORM": "xcb", "DISPLAY": ":97"},
    {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "velmora-no-such-socket"},
    {},
]


def environment(extra, runtime):
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update({"XDG_RUNTIME_DIR": runtime, "DBUS_SESSION_BUS_ADDRESS": NO_BUS})
    env.update(extra)
    return env


def run(velmora, arguments, env):
    return subprocess.run([velmora, *arguments], env=env, capture_output=True, text=True, timeout=60)


def checkOptions(velmora, env, problems):
    for short, long, start in (("-h", "--help", "Usage: velmora [FILE"), ("-V", "--version", "velmora ")):
        answers = [run(velmora, [option], env) for option in (short, long)]
        for option, answer in zip((short, long), answers):
            if answer.returncode != 0 or not answer.stdout.startswith(start):
                problems.append("%s: status %d, %r" % (option, answer.returncode, answer.stdout[:80]))
        if answers[0].stdout != answers[1].stdout:
            problems.append("%s and %s answer differently" % (short, long))


def checkRefused(velmora, arguments, env, problems):
    answer = run(velmora, arguments, env)
    lines = answer.stderr.splitlines()
    what = "%s with %s" % (arguments or "no path", {k: v for k, v in env.items() if "DISPLAY" in k or "QPA" in k})
    if answer.returncode != 1:
        problems.append("%s: status %d, not 1" % (what, answer.returncode))
    if len(lines) != 1 or "display" not in answer.stderr:
        problems.append("%s: not one line about the display: %r" % (what, answer.stderr))
    if answer.stdout:
        problems.append("%s: wrote to standard output: %r" % (what, answer.stdout))


def main():
    velmora = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory(prefix="velmora-cli-") as scratch:
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        movie = os.path.join(scratch, "a.avi")
        with open(movie, "wb") as out:
            out.write(bytes(200))
        for extra in NO_DISPLAY:
            env = environment(extra, runtime)
            checkOptions(velmora, env, problems)
            for arguments in ([], [movie], [scratch], [os.path.join(scratch, "missing.avi")]):
                checkRefused(velmora, arguments, env, problems)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
