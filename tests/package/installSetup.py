#!/usr/bin/env python3
"""Installs the Windows setup program under Wine as a user would, uses it, uninstalls it; and
unpacks the zip and runs its programs.

Usage: installSetup.py SETUP_EXE ZIP VERSION WINEPREFIX SCREENSHOT_DIR [CERTIFICATE]

The prefix must be fresh (scripts/wine-prefix.sh). On a private X server: the setup program must
carry its version block and may not require administrator rights; setup /S, then the programs,
the uninstaller, the Start-menu shortcuts "Velmora" and "Uninstall Velmora" (in a folder without
the version) and the "Apps and Features" entry as Windows' own programs fill it in must be there,
with "Open with" for the video types and no type's default changed; velmora-tag.exe --version
must name VERSION; every program, the setup and the uninstaller included, must be hardened
(peHeaders.py); the installed velmora.exe goes through the key-driven edit of
tests/wine/editUnderWine.py; Uninstall /S must then leave nothing behind, in the files or the
registry. Text files have CRLF ends. With CERTIFICATE (a PEM file), the setup, the programs it
installs, the uninstaller it writes and the zip's programs must each carry an Authenticode
signature that osslsigncode verifies against it. Scopes and upgrades: upgradeSetup.py.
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
from wineSetup import APP_PATH, APPLICATION, UNINSTALL, Wine, checkSignature, uninstall  # noqa: E402

UNINSTALL_KEY = "HKLM\\" + UNINSTALL
APP_PATH_KEY = "HKLM\\" + APP_PATH
APPLICATION_KEY = "HKLM\\" + APPLICATION
HOME = r"C:\Program Files\Velmora"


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
                "UninstallString": ("REG_SZ", '"C:\\Program Files\\Velmora\\Uninstall.exe"'),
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


def checkVersion(wine, exe, version, where, problems):
    status, out = wine.run(exe, "--version")
    if status != 0 or version not in out:
        problems.append("%s: velmora-tag.exe --version gave %d, %r" % (where, status, out.strip()))


def checkShortcuts(wine, problems):
    """The Start menu's folder Velmora holds the editor and "Uninstall Velmora"."""
    for name in ["Velmora.lnk", "Uninstall Velmora.lnk"]:
        links = wine.links(name)
        if not links:
            problems.append("no Start-menu shortcut " + name)
        elif any(os.path.basename(os.path.dirname(link)) != "Velmora" for link in links):
            problems.append("the Start-menu folder is not Velmora: " + ", ".join(links))
    if wine.links("Uninstall.lnk"):
        problems.append("the uninstaller's shortcut is a bare Uninstall: " + ", ".join(wine.links("Uninstall.lnk")))


def checkAsksNoAdministrator(setup, problems):
    """Anyone may start it: an administrator is asked for the rights, any other user installs for
    themselves, so its manifest may not require them."""
    level = peHeaders.Image(setup).requestedExecutionLevel()
    if level != "highestAvailable":
        problems.append("the setup's manifest asks for %r, not highestAvailable" % level)


def trySetup(wine, setup, version, shots, certificate, problems):
    checkVersionBlock(setup, {"ProductName": "Velmora", "CompanyName": "The Velmora developers",
                              "FileDescription": "Velmora setup", "ProductVersion": version}, problems)
    checkAsksNoAdministrator(setup, problems)
    allUsers = wine.scopes["AllUsers"]
    pathBefore = wine.pathEntries(allUsers)
    status, _ = wine.run(setup, "/S")
    if status != 0:
        problems.append("the setup program ended with status %d" % status)
        return
    home = wine.unix(HOME)
    for name in ["bin/velmora.exe", "bin/velmora-tag.exe", "Uninstall.exe", "LICENSE.txt", "README.txt"]:
        if not os.path.isfile(os.path.join(home, name)):
            problems.append("not installed: " + name)
    checkShortcuts(wine, problems)
    if wine.query(UNINSTALL_KEY) is None:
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
    uninstall(wine, HOME, pathBefore, allUsers, problems, "all users")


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
