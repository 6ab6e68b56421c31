#!/usr/bin/env python3
"""The editor's name on the desktop: the X11 window class and the Wayland app_id are the desktop
entry's name, and the entry says so with StartupWMClass, so shells show its icon and group its
window with its launcher.

Usage: desktopIdentity.py VELMORA DESKTOP_ENTRY SCREENSHOTS
"""

import os
import re
import subprocess
import sys
import time

from waylandsession import screenshot, weston
from x11session import NO_BUS, Display, Session, openbox, scratchHome, verdict, waitFor, running

IDENTITY = "org.velmora.Velmora"


def entryKey(path, key):
    with open(path) as entry:
        return next((line.split("=", 1)[1].strip() for line in entry if line.startswith(key + "=")), None)


def checkEntry(path, problems):
    if os.path.basename(path) != IDENTITY + ".desktop":
        problems.append("the desktop entry is named %s" % os.path.basename(path))
    if entryKey(path, "StartupWMClass") != IDENTITY:
        problems.append("StartupWMClass is %r, not %r" % (entryKey(path, "StartupWMClass"), IDENTITY))


def checkX11(velmora, screenshots, problems):
    with scratchHome("velmora-identity-") as (home, _):
        with Display() as display:
            session = Session.inHome(display.name, home)
            with openbox(session):
                with running([velmora], session.env):
                    window = session.windowNamed("Velmora")
                    wmClass = subprocess.run(["xprop", "-id", window, "WM_CLASS"], env=session.env,
                                             capture_output=True, text=True).stdout
                    names = re.findall(r'"([^"]*)"', wmClass)
                    if len(names) != 2 or names[1] != IDENTITY:
                        problems.append("X11: WM_CLASS is %r, its class not %r" % (names, IDENTITY))
                    session.awaitStillPicture(window, "the window")
                    subprocess.run(["import", "-window", "root", os.path.join(screenshots, "identity-x11.png")],
                                   env=session.env, check=True)


def checkWayland(velmora, screenshots, problems):
    with scratchHome("velmora-identity-wl-") as (home, _):
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700)
        with weston(runtime) as env:
            env.update(HOME=home, DBUS_SESSION_BUS_ADDRESS=NO_BUS, WAYLAND_DEBUG="client")
            with open(os.path.join(home, "wayland.log"), "w+") as log:
                with running([velmora], env, stderr=log):
                    # The client's own record of its requests: what it told the compositor. Newer
                    # libwayland (Debian 13's) writes object ids after '#', older after '@'.
                    def appIds():
                        log.seek(0)
                        return re.findall(r'xdg_toplevel[@#]\d+\.set_app_id\("([^"]*)"\)', log.read())
                    ids = waitFor("the window's app_id", appIds)
                    if ids != [IDENTITY]:
                        problems.append("Wayland: app_id %r, not %r" % (ids, IDENTITY))
                    time.sleep(2)  # the first frame, for the picture only
                    screenshot(env, os.path.join(screenshots, "identity-wayland.png"))


def main():
    velmora, entry, screenshots = sys.argv[1:4]
    os.makedirs(screenshots, exist_ok=True)
    problems = []
    checkEntry(entry, problems)
    checkX11(velmora, screenshots, problems)
    checkWayland(velmora, screenshots, problems)
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
