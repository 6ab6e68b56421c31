#!/usr/bin/env python3
"""Installs the Windows setup program under Wine as a user would, uses it, uninstalls it; and
unpacks the zip and runs its programs.

Usage: installSetup.py SETUP_EXE ZIP VERSION WINEPREFIX SCREENSHOT_DIR [CERTIFICATE]

With CERTIFICATE (a PEM file), the setup, the programs it installs, the uninstaller it writes
and the zip's programs must each carry an Authenticode signature that osslsigncode verifies
against it.

The prefix must be fresh (scripts/wine-prefix.sh). On a private X server: the setup program must
carry its version block; setup /S, then the programs, the uninstaller, the Start-menu shortcut
(in a folder without the version) and the "Apps and Features" entry as Windows' own programs
fill it in must be there, with "Open with" for the video types and no type's default changed;
velmora-tag.exe --version must name VERSION; every program, the setup and the uninstaller
included, must be hardened (peHeaders.py); the installed velmora.exe goes through the
key-driven edit of tests/wine/editUnderWine.py; Uninstall /S must then leave nothing behind, in
the files or the registry, the PATH the option had made included. Text files have CRLF ends.
"""

import os
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from x11session import Display  # noqa: E402
import peHeaders  # noqa: E402

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
VENDOR_KEY = r"HKLM\Software\The Velmora developers"
APP_PATH_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\velmora.exe"
APPLICATION_KEY = r"HKLM\Software\Classes\Applications\velmora.exe"
USER_ENVIRONMENT = r"HKCU\Environment"



def filesBelow(folder):
    """The files below folder, links not followed: a prefix's user folders link to the home, which
    may hold this very checkout."""
    for root, _, files in os.walk(folder):
        yield from (os.path.join(root, name) for name in files)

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
        drive = os.path.join(self.prefix, "drive_c")
        return [path for path in filesBelow(drive) if os.path.basename(path) == "Velmora.lnk"]

    def registered(self):
        return self.query(UNINSTALL_KEY) is not None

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


def checkCrlf(path, problems):
    with open(path, "rb") as text:
        data = text.read()
    if data.count(b"\n") != data.count(b"\r\n"):
        problems.append("%s has line ends other than CRLF" % path)


def checkVersionBlock(path, expected, problems):
    found = peHeaders.Image(path).versionStrings()
    for key, value in expected.items():
        if found.get(key) != value:
            problems.append("%s: version block %s is %r, not %r" % (os.path.basename(path), key, found.get(key), value))


def checkRegistration(wine, home, problems):
    """Apps and Features as Windows' own programs fill it in, and "Open with" without becoming
    the default program of any type."""
    expected = {"DisplayName": ("REG_SZ", "Velmora"), "NoModify": ("REG_DWORD", "0x1"),
                "NoRepair": ("REG_DWORD", "0x1"), "InstallLocation": ("REG_SZ", "C:\\Program Files\\Velmora"),
                "QuietUninstallString": ("REG_SZ", '"C:\\Program Files\\Velmora\\Uninstall.exe" /S')}
    for value, wanted in expected.items():
        found = wine.query(UNINSTALL_KEY, value)
        if found != wanted:
            problems.append("Apps and Features %s is %r, not %r" % (value, found, wanted))
    size = wine.query(UNINSTALL_KEY, "EstimatedSize")
    if not size or size[0] != "REG_DWORD" or int(size[1], 16) == 0:
        problems.append("Apps and Features EstimatedSize is %r" % (size,))
    if wine.query(APP_PATH_KEY, "") != ("REG_SZ", "C:\\Program Files\\Velmora\\bin\\velmora.exe"):
        problems.append("App Paths has %r for velmora.exe" % (wine.query(APP_PATH_KEY, ""),))
    for extension in [".avi", ".mkv", ".mp4"]:
        if wine.query(APPLICATION_KEY + r"\SupportedTypes", extension) is None:
            problems.append("velmora.exe does not offer to open " + extension)
    if wine.query(r"HKCR\.avi", "") != ("REG_SZ", "avifile"):
        problems.append(".avi's own program changed: %r" % (wine.query(r"HKCR\.avi", ""),))


def checkSignature(path, certificate, problems):
    if certificate is None:
        return
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", certificate, "-in", path], capture_output=True,
                          text=True, errors="replace", timeout=120)
    if done.returncode != 0 or "Signature verification: ok" not in done.stdout:
        problems.append("%s: no signature that verifies: %s" % (path, (done.stdout + done.stderr).strip()[-300:]))


def checkVersion(wine, exe, version, where, problems):
    status, out = wine.run(exe, "--version")
    if status != 0 or version not in out:
        problems.append("%s: velmora-tag.exe --version gave %d, %r" % (where, status, out.strip()))


def trySetup(wine, setup, version, shots, certificate, problems):
    checkVersionBlock(setup, {"ProductName": "Velmora", "CompanyName": "The Velmora developers",
                              "FileDescription": "Velmora setup", "ProductVersion": version}, problems)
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
    elif any(os.path.basename(os.path.dirname(link)) != "Velmora" for link in wine.shortcuts()):
        problems.append("the Start-menu folder is not Velmora: " + ", ".join(wine.shortcuts()))
    if not wine.registered():
        problems.append("no uninstaller registered under " + UNINSTALL_KEY)
    else:
        checkRegistration(wine, home, problems)
    for name in ["LICENSE.txt", "README.txt"]:
        checkCrlf(os.path.join(home, name), problems)
    checkVersionBlock(os.path.join(home, "bin", "velmora-tag.exe"), {"InternalName": "velmora-tag"}, problems)
    for name in ["bin/velmora.exe", "bin/velmora-tag.exe"]:
        problems += peHeaders.headerProblems(os.path.join(home, name), version)
    for made in [setup, os.path.join(home, "Uninstall.exe")]:
        problems += peHeaders.headerProblems(made, version, relocatable=False)
    for made in [setup, os.path.join(home, "Uninstall.exe"), os.path.join(home, "bin", "velmora.exe"),
                 os.path.join(home, "bin", "velmora-tag.exe")]:
        checkSignature(made, certificate, problems)
    checkVersion(wine, os.path.join(home, "bin", "velmora-tag.exe"), version, "installed", problems)
    edit = subprocess.run([sys.executable, os.path.join(HERE, "..", "wine", "editUnderWine.py"),
                           os.path.join(home, "bin", "velmora.exe"), wine.prefix, shots], env=wine.env,
                          capture_output=True, text=True, timeout=300)
    if edit.returncode != 0:
        problems.append("the installed velmora.exe failed the key-driven edit: " + edit.stdout + edit.stderr)

    # As the PATH option would have left it: the user's PATH made to hold bin\ alone.
    wine.setValue(USER_ENVIRONMENT, "PATH", "REG_EXPAND_SZ", "C:\\Program Files\\Velmora\\bin")
    status, _ = wine.run(os.path.join(home, "Uninstall.exe"), "/S")
    left = [os.path.relpath(path, home) for path in filesBelow(home)]
    if status != 0 or left:
        problems.append("the uninstaller (status %d) left: %s" % (status, ", ".join(left)))
    if wine.shortcuts() or wine.registered():
        problems.append("the shortcut or the Apps and Features entry outlived the uninstaller")
    for key in [VENDOR_KEY, APP_PATH_KEY, APPLICATION_KEY]:
        if wine.query(key) is not None:
            problems.append("the uninstaller left " + key)
    if wine.query(USER_ENVIRONMENT, "PATH") is not None:
        problems.append("the uninstaller left the user's PATH, %r" % (wine.query(USER_ENVIRONMENT, "PATH"),))


def tryZip(wine, archive, version, certificate, problems):
    with tempfile.TemporaryDirectory(prefix="velmora-zip-") as folder:
        with zipfile.ZipFile(archive) as contents:
            contents.extractall(folder)
        top = os.path.join(folder, os.path.basename(archive)[:-len(".zip")])
        for name in ["bin/velmora.exe", "bin/velmora-tag.exe", "README.txt", "LICENSE.txt"]:
            if not os.path.isfile(os.path.join(top, name)):
                problems.append("not in the zip: " + name)
        checkVersion(wine, os.path.join(top, "bin", "velmora-tag.exe"), version, "zip", problems)
        for name in ["velmora.exe", "velmora-tag.exe"]:
            problems += peHeaders.headerProblems(os.path.join(top, "bin", name), version)
            checkSignature(os.path.join(top, "bin", name), certificate, problems)
        for name in ["README.txt", "LICENSE.txt"]:
            checkCrlf(os.path.join(top, name), problems)


def main():
    setup, archive, version, prefix, shots = sys.argv[1:6]
    certificate = os.path.abspath(sys.argv[6]) if len(sys.argv) > 6 else None
    os.makedirs(shots, exist_ok=True)
    problems = []
    with Display() as display:
        wine = Wine(prefix, display.name)
        try:
            trySetup(wine, os.path.abspath(setup), version, shots, certificate, problems)
            tryZip(wine, os.path.abspath(archive), version, certificate, problems)
        finally:
            subprocess.run(["wineserver", "-k"], env=wine.env)
    if problems:
        print("\n".join(problems))
        return 1
    print("Windows setup and zip: installed, used and removed cleanly")
    return 0


if __name__ == "__main__":
    sys.exit(main())
