#!/usr/bin/env python3
"""Installs the Windows setup program under Wine as a user would, uses it, uninstalls it; and
unpacks the zip and runs its programs.

Usage: installSetup.py SETUP_EXE ZIP VERSION WINEPREFIX SCREENSHOT_DIR

The prefix must be fresh (scripts/wine-prefix.sh). On a private X server: setup /S, then the
programs, the uninstaller, the Start-menu shortcut and the "Apps and Features" entry must be
there; velmora-tag.exe --version must name VERSION; the installed velmora.exe goes through the
key-driven edit of tests/wine/editUnderWine.py; Uninstall /S must then leave nothing behind.
"""

import glob
import os
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from x11session import Display  # noqa: E402

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"


class Wine:
    def __init__(self, prefix, display):
        self.prefix = prefix
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all", DISPLAY=display)

    def run(self, *args):
        """Runs a program and waits for every process it started (an uninstaller copies itself
        to the temporary folder and runs from there)."""
        with tempfile.TemporaryFile() as out:
            status = subprocess.run(["wine", *args], env=self.env, stdout=out, stderr=subprocess.DEVNULL,
                                    timeout=300).returncode
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=300)
            out.seek(0)
            return status, out.read().decode(errors="replace")

    def installDir(self):
        return os.path.join(self.prefix, "drive_c", "Program Files", "Velmora")

    def shortcuts(self):
        return glob.glob(os.path.join(self.prefix, "drive_c", "**", "Velmora.lnk"), recursive=True)

    def registered(self):
        return subprocess.run(["wine", "reg", "query", UNINSTALL_KEY], env=self.env, capture_output=True,
                              timeout=120).returncode == 0


def checkVersion(wine, exe, version, where, problems):
    status, out = wine.run(exe, "--version")
    if status != 0 or version not in out:
        problems.append("%s: velmora-tag.exe --version gave %d, %r" % (where, status, out.strip()))


def trySetup(wine, setup, version, shots, problems):
    status, _ = wine.run(setup, "/S")
    if status != 0:
        problems.append("the setup program ended with status %d" % status)
        return
    home = wine.installDir()
    for name in ["bin/velmora.exe", "bin/velmora-tag.exe", "Uninstall.exe", "LICENSE.txt", "README.txt"]:
        if not os.path.isfile(os.path.join(home, name)):
            problems.append("not installed: " + name)
    if not wine.shortcuts():
        problems.append("no Start-menu shortcut Velmora.lnk")
    if not wine.registered():
        problems.append("no uninstaller registered under " + UNINSTALL_KEY)
    checkVersion(wine, os.path.join(home, "bin", "velmora-tag.exe"), version, "installed", problems)
    edit = subprocess.run([sys.executable, os.path.join(HERE, "..", "wine", "editUnderWine.py"),
                           os.path.join(home, "bin", "velmora.exe"), wine.prefix, shots], env=wine.env,
                          capture_output=True, text=True, timeout=300)
    if edit.returncode != 0:
        problems.append("the installed velmora.exe failed the key-driven edit: " + edit.stdout + edit.stderr)

    status, _ = wine.run(os.path.join(home, "Uninstall.exe"), "/S")
    left = [os.path.relpath(path, home) for path in glob.glob(os.path.join(home, "**"), recursive=True)
            if os.path.isfile(path)]
    if status != 0 or left:
        problems.append("the uninstaller (status %d) left: %s" % (status, ", ".join(left)))
    if wine.shortcuts() or wine.registered():
        problems.append("the shortcut or the Apps and Features entry outlived the uninstaller")


def tryZip(wine, archive, version, problems):
    with tempfile.TemporaryDirectory(prefix="velmora-zip-") as folder:
        with zipfile.ZipFile(archive) as contents:
            contents.extractall(folder)
        top = os.path.join(folder, os.path.basename(archive)[:-len(".zip")])
        for name in ["bin/velmora.exe", "bin/velmora-tag.exe", "README.txt", "LICENSE.txt"]:
            if not os.path.isfile(os.path.join(top, name)):
                problems.append("not in the zip: " + name)
        checkVersion(wine, os.path.join(top, "bin", "velmora-tag.exe"), version, "zip", problems)


def main():
    setup, archive, version, prefix, shots = sys.argv[1:6]
    os.makedirs(shots, exist_ok=True)
    problems = []
    with Display() as display:
        wine = Wine(prefix, display.name)
        try:
            trySetup(wine, os.path.abspath(setup), version, shots, problems)
            tryZip(wine, os.path.abspath(archive), version, problems)
        finally:
            subprocess.run(["wineserver", "-k"], env=wine.env)
    if problems:
        print("\n".join(problems))
        return 1
    print("Windows setup and zip: installed, used and removed cleanly")
    return 0


if __name__ == "__main__":
    sys.exit(main())
