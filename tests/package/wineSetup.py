"""What the setup tests share: Wine in a prefix of its own, the two install scopes, the checks of
a signature and of what an uninstall leaves, and a setup clicked through page by page."""

import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from x11session import Session, waitFor  # noqa: E402

UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
SETTINGS = r"Software\The Velmora developers\Velmora"
VENDOR = r"Software\The Velmora developers"
APP_PATH = r"Software\Microsoft\Windows\CurrentVersion\App Paths\velmora.exe"
APPLICATION = r"Software\Classes\Applications\velmora.exe"
SETUP_TITLE = "Velmora %s Setup"


class Scope:
    """Where an install for all users or for the current user alone puts its parts."""

    def __init__(self, name, root, folder, pathKey):
        self.name, self.root, self.folder, self.pathKey = name, root, folder, pathKey

    def key(self, key):
        return self.root + "\\" + key


def scopes(user):
    return {
        "AllUsers": Scope("AllUsers", "HKLM", r"C:\Program Files\Velmora",
                          r"HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment"),
        "CurrentUser": Scope("CurrentUser", "HKCU", "C:\\users\\%s\\AppData\\Local\\Programs\\Velmora" % user,
                             r"HKCU\Environment"),
    }


def filesBelow(folder):
    """The files below folder, links not followed: a prefix's user folders link to the home, which
    may hold this very checkout."""
    for root, _, files in os.walk(folder):
        yield from (os.path.join(root, name) for name in files)


class Wine:
    def __init__(self, prefix, display):
        self.prefix = prefix
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all", DISPLAY=display)
        self.scopes = scopes(subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip())

    def run(self, *args):
        """Runs a program and waits for every process it started (an uninstaller copies itself
        to the temporary folder and runs from there)."""
        with tempfile.TemporaryFile() as out:
            status = subprocess.run(["wine", *args], env=self.env, stdout=out, stderr=subprocess.DEVNULL,
                                    timeout=300).returncode
            self.settle()
            out.seek(0)
            return status, out.read().decode(errors="replace")

    def start(self, *args):
        return subprocess.Popen(["wine", *args], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def settle(self):
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=300)

    def unix(self, path):
        """The prefix's file for a path on its C: drive."""
        return os.path.join(self.prefix, "drive_c", *path[3:].split("\\"))

    def links(self, name):
        drive = os.path.join(self.prefix, "drive_c")
        return [path for path in filesBelow(drive) if os.path.basename(path) == name]

    def query(self, key, value=None):
        """(type, data) of a value ("" for the default one), True for a key asked for whole, or None
        when it is not there."""
        args = ["wine", "reg", "query", key] + ([] if value is None else ["/ve"] if value == "" else ["/v", value])
        done = subprocess.run(args, env=self.env, capture_output=True, text=True, errors="replace", timeout=120)
        if done.returncode != 0:
            return None
        if value is None:
            return True
        for line in done.stdout.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                return parts[1], parts[2] if len(parts) > 2 else ""
        return None

    def setValue(self, key, value, kind, data):
        subprocess.run(["wine", "reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f"], env=self.env,
                       capture_output=True, timeout=120)

    def pathEntries(self, scope):
        found = self.query(scope.pathKey, "Path")
        return [] if found is None else found[1].split(";")


def checkSignature(path, certificate, problems):
    if certificate is None:
        return
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", certificate, "-in", path], capture_output=True,
                          text=True, errors="replace", timeout=120)
    if done.returncode != 0 or "Signature verification: ok" not in done.stdout:
        problems.append("%s: no signature that verifies: %s" % (path, (done.stdout + done.stderr).strip()[-300:]))


def uninstall(wine, folder, pathBefore, scope, problems, where):
    """Runs folder's uninstaller silently; then nothing of the install may be left, and the
    scope's PATH must be as it was before the install."""
    status, _ = wine.run(folder + "\\Uninstall.exe", "/S")
    left = [os.path.relpath(path, wine.unix(folder)) for path in filesBelow(wine.unix(folder))]
    if status != 0 or left or os.path.isdir(wine.unix(folder)):
        problems.append("%s: the uninstaller (status %d) left %s: %s" % (where, status, folder, ", ".join(left)))
    lingering = wine.links("Velmora.lnk") + wine.links("Uninstall Velmora.lnk") + wine.links("Uninstall.lnk")
    if lingering:
        problems.append("%s: the uninstaller left the shortcuts %s" % (where, ", ".join(lingering)))
    for key in [UNINSTALL, SETTINGS, VENDOR, APP_PATH, APPLICATION]:
        for root in ["HKLM", "HKCU"]:
            if wine.query(root + "\\" + key) is not None:
                problems.append("%s: the uninstaller left %s\\%s" % (where, root, key))
    if wine.pathEntries(scope) != pathBefore:
        problems.append("%s: the uninstaller left the PATH %r, not %r" % (where, wine.pathEntries(scope), pathBefore))


def clickThrough(wine, setup, args, title, pages, shots=None):
    """Runs a setup with its window shown and, page by page, waits for the page to be painted and
    for its condition, if it has one, takes its picture and presses its keys.
    pages: (name, keys, condition or None); the last page's keys close the setup. What it
    started may still run: wine.settle() waits for it."""
    session = Session(wine.env)
    process = wine.start(setup, *args)
    try:
        # Each page may add its own words to the title ("... Uninstall: Confirmation").
        window = session.focusWindow(title + ".*")
        previous = None
        for name, keys, condition in pages:
            previous = session.awaitStillPicture(window, "the page " + name, unlike=previous)
            if condition:
                waitFor(name, condition)
                time.sleep(0.5)  # a page that ends by itself moves on
                previous = session.awaitStillPicture(window, "the page " + name)
            if shots:
                session.screenshot(window, os.path.join(shots, name + ".png"))
            session.keys(*keys)
        status = process.wait(timeout=120)
    finally:
        if process.poll() is None:
            process.kill()
    return session, status
