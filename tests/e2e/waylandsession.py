#!/usr/bin/env python3
"""A private headless weston for the end-to-end scripts, and pictures of its screen."""

import contextlib
import os
import subprocess

from x11session import waitFor


@contextlib.contextmanager
def weston(runtime, socket="velmora-wayland"):
    """weston with a screen of its own (drawn in memory, so that it can be pictured) for the length
    of a with block; gives the environment a Wayland client needs to reach it."""
    server = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=" + socket,
                               "--width=1024", "--height=768", "--debug", "--idle-time=0"],
                              env=dict(os.environ, XDG_RUNTIME_DIR=runtime),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        waitFor("weston's socket", lambda: server.poll() is not None or os.path.exists(os.path.join(runtime, socket)))
        if server.poll() is not None:
            raise AssertionError("weston ended with status %d" % server.returncode)
        env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland")
        yield env
    finally:
        server.terminate()
        server.wait()


def screenshot(env, path):
    """The whole screen, as weston's own screenshooter takes it (allowed by --debug)."""
    folder = os.path.dirname(os.path.abspath(path))
    before = set(os.listdir(folder))
    subprocess.run(["weston-screenshooter"], cwd=folder, env=dict(env, WAYLAND_DEBUG="0"), check=True, timeout=30)
    shot = next(name for name in os.listdir(folder) if name.startswith("wayland-screenshot") and name not in before)
    os.replace(os.path.join(folder, shot), path)
