#!/usr/bin/env python3
"""The setup program's scopes and upgrades under Wine, as users meet them.

Usage: upgradeSetup.py SETUP PREVIOUS_SETUP VERSION WINEPREFIX WINDOW_TEXTS SCREENSHOT_DIR

PREVIOUS_SETUP is the release before (tests/package/previousSetup.sh); WINDOW_TEXTS is the build's
window_texts.exe, which reads a page's words and check boxes. The prefix must be fresh. On a
private X server:
- an install for the current user alone, clicked through with the PATH and the desktop icon
  chosen: the user's own programs folder, HKCU and the user's PATH, nothing for all users; the
  finish page starts Velmora; a silent install over it stays there with the same choices;
- the previous release, installed with the PATH and the desktop icon into a folder of its own,
  then this one over it, silently and, from a fresh install of the previous one, clicked through:
  the same folder and choices (the pages show them as the defaults), no file, shortcut or value
  of the previous one left, its uninstaller included;
- every page of the setup shows the version in its title and no NSIS branding, and each page of
  the clicked-through upgrade and of the uninstaller is kept as a screenshot;
- each uninstall leaves nothing behind and the PATH as it was, one longer than NSIS's strings
  included.
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from x11session import Display, Session, waitFor, verdict  # noqa: E402
from wineSetup import SETUP_TITLE, UNINSTALL, Wine, clickThrough, filesBelow, uninstall  # noqa: E402

# Not the default folder; with no space, as Wine quotes an argument with one, which hides /D=.
CUSTOM = "C:\\Films\\Velmora"
INSTALLED = sorted(["Uninstall.exe", "LICENSE.txt", "README.txt", os.path.join("bin", "velmora.exe"),
                    os.path.join("bin", "velmora-tag.exe")])


class Pages:
    """Reads the pages of a setup as they show, and says what is wrong with each."""

    def __init__(self, wine, texts, version, problems):
        self.wine, self.texts, self.version, self.problems = wine, texts, version, problems

    def words(self, title):
        done = subprocess.run(["wine", self.texts, title], env=self.wine.env, capture_output=True, text=True,
                              errors="replace", timeout=60)
        return done.stdout.splitlines()

    def expect(self, title, page, *wanted):
        """A check for a page: every text of wanted is on it (with "[x] " when set) and none names NSIS."""
        def check():
            words = self.words(title)
            for text in wanted:
                if text not in words:
                    self.problems.append("the %s page lacks %r: %r" % (page, text, words))
            if any("Nullsoft" in text for text in words):
                self.problems.append("the %s page shows NSIS's branding: %r" % (page, words))
            return True
        return check


def previousInstall(wine, previous):
    """The previous release's setup clicked through into CUSTOM with the PATH for all users and the
    desktop icon chosen (its options page: a radio group, then the icon's check box)."""
    pages = [("welcome", ["Return"], None), ("license", ["Return"], None),
             ("options", ["Down", "Tab", "space", "Return"], None), ("folder", ["Return"], None),
             ("start-menu", ["Return"], None),
             ("finish", ["Return"], lambda: wine.query("HKLM\\" + UNINSTALL, "InstallToDesktop"))]
    _, status = clickThrough(wine, previous, ["/D=" + CUSTOM], "Velmora Setup", pages)
    wine.settle()
    if status != 0 or wine.query("HKLM\\" + UNINSTALL, "AddToPathAllUsers") != ("REG_SZ", "1") or \
            not wine.links("Velmora.lnk"):
        raise AssertionError("the previous release did not install with its options: status %d" % status)


def checkInstall(wine, folder, scope, where, problems, path=True, desktop=True):
    """What one install must be: its files alone in folder, registered in scope and in no other,
    shortcuts with today's names, and the choices as given."""
    found = sorted(os.path.relpath(name, wine.unix(folder)) for name in filesBelow(wine.unix(folder)))
    if found != INSTALLED:
        problems.append("%s: %s holds %s, not %s" % (where, folder, found, INSTALLED))
    if wine.query(scope.key(UNINSTALL), "InstallLocation") != ("REG_SZ", folder):
        problems.append("%s: registered at %r, not %s" % (where, wine.query(scope.key(UNINSTALL), "InstallLocation"),
                                                          folder))
    other = next(s for s in wine.scopes.values() if s is not scope)
    if wine.query(other.key(UNINSTALL)) is not None or os.path.exists(wine.unix(other.folder)):
        problems.append("%s: an install for %s is there too" % (where, other.name))
    for name in ["Velmora.lnk", "Uninstall Velmora.lnk"]:
        if len(wine.links(name)) != 1 + (desktop and name == "Velmora.lnk"):
            problems.append("%s: the shortcuts %s are %r" % (where, name, wine.links(name)))
    if wine.links("Uninstall.lnk"):
        problems.append("%s: the previous shortcut %r is left" % (where, wine.links("Uninstall.lnk")))
    entries = wine.pathEntries(scope).count(folder + "\\bin")
    if entries != path:
        problems.append("%s: the PATH of %s holds %s\\bin %d times: %r" % (where, scope.name, folder, entries,
                                                                         wine.pathEntries(scope)))


def startedVelmora(wine):
    """The finish page's "Start Velmora" started the editor: its window shows, and Escape ends it."""
    session = Session(wine.env)
    session.focusWindow("Velmora")
    session.keys("Escape")
    waitFor("the editor to end", lambda: not session.visibleWindows("Velmora"))
    return True


def forCurrentUser(wine, setup, pages, shots, problems):
    scope = wine.scopes["CurrentUser"]
    title = SETUP_TITLE % pages.version
    before = wine.pathEntries(scope)
    steps = [("user-welcome", ["Return"], None), ("user-license", ["Return"], None),
             ("user-scope", ["alt+m", "Return"], None), ("user-options", ["alt+p", "alt+d", "Return"], None),
             ("user-folder", ["Return"], None),
             ("user-progress", ["Return"], lambda: wine.query(scope.key(UNINSTALL))),
             ("user-finish", ["Return"], pages.expect(title, "finish", "[x] Start Velmora"))]
    clickThrough(wine, setup, [], title, steps, shots)
    waitFor("the editor the finish page starts", lambda: startedVelmora(wine))
    wine.settle()
    checkInstall(wine, scope.folder, scope, "for the current user", problems)
    status, _ = wine.run(setup, "/S")
    if status != 0:
        problems.append("the silent install over the current user's ended with status %d" % status)
    checkInstall(wine, scope.folder, scope, "silently over the current user's", problems)
    uninstall(wine, scope.folder, before, scope, problems, "for the current user")


def longPathKept(wine, setup, problems):
    """A PATH longer than the setup's strings is never written over, by the install or the
    uninstall, whatever it would have changed."""
    scope = wine.scopes["CurrentUser"]
    long = ";".join("C:\\Tools\\%03d" % number for number in range(100))
    wine.setValue(scope.pathKey, "Path", "REG_EXPAND_SZ", long)
    status, _ = wine.run(setup, "/S", "/CurrentUser")
    if status != 0:
        problems.append("the install beside a long PATH ended with status %d" % status)
    uninstall(wine, scope.folder, long.split(";"), scope, problems, "beside a long PATH")
    subprocess.run(["wine", "reg", "delete", scope.pathKey, "/v", "Path", "/f"], env=wine.env, capture_output=True,
                   timeout=120)


def overThePrevious(wine, setup, previous, pages, shots, problems):
    scope = wine.scopes["AllUsers"]
    title = SETUP_TITLE % pages.version
    before = wine.pathEntries(scope)
    previousInstall(wine, previous)
    status, _ = wine.run(setup, "/S")
    if status != 0:
        problems.append("the silent upgrade ended with status %d" % status)
    checkInstall(wine, CUSTOM, scope, "silent upgrade", problems)
    uninstall(wine, CUSTOM, before, scope, problems, "after the silent upgrade")

    previousInstall(wine, previous)
    steps = [("setup-1-welcome", ["Return"], pages.expect(title, "welcome", title, "Welcome to Velmora %s Setup"
                                                          % pages.version)),
             ("setup-2-license", ["Return"], pages.expect(title, "license", "I &Agree")),
             ("setup-3-scope", ["Return"], pages.expect(title, "scope", "[x] Install for &anyone using this computer")),
             ("setup-4-options", ["Return"], pages.expect(title, "options", "[x] Add velmora-tag to the &PATH",
                                                          "[x] Create a &desktop icon for Velmora")),
             ("setup-5-folder", ["Return"], None),
             ("setup-6-progress", ["Return"], lambda: wine.query(scope.key(UNINSTALL), "DoNotAddToPath")),
             ("setup-7-finish", ["Return"], pages.expect(title, "finish", "[x] Start Velmora"))]
    clickThrough(wine, setup, [], title, steps, shots)
    waitFor("the editor the finish page starts", lambda: startedVelmora(wine))
    wine.settle()
    checkInstall(wine, CUSTOM, scope, "clicked-through upgrade", problems)

    uninstallTitle = "Velmora %s Uninstall" % pages.version
    steps = [("uninstall-1-confirm", ["Return"], pages.expect(uninstallTitle, "uninstaller's", "&Uninstall")),
             ("uninstall-2-progress", ["Return"], lambda: wine.query(scope.key(UNINSTALL)) is None)]
    clickThrough(wine, CUSTOM + "\\Uninstall.exe", [], uninstallTitle, steps, shots)
    wine.settle()
    checkGone(wine, before, scope, problems)


def checkGone(wine, before, scope, problems):
    """After the clicked-through uninstall: nothing of Velmora in either scope, and the PATH as it was."""
    if os.path.exists(wine.unix(CUSTOM)):
        problems.append("the uninstaller left %s: %r" % (CUSTOM, list(filesBelow(wine.unix(CUSTOM)))))
    for other in wine.scopes.values():
        if wine.query(other.key(UNINSTALL)) is not None:
            problems.append("the uninstaller left %s" % other.key(UNINSTALL))
    if wine.links("Velmora.lnk") or wine.pathEntries(scope) != before:
        problems.append("the uninstaller left shortcuts %r or the PATH %r" % (wine.links("Velmora.lnk"),
                                                                             wine.pathEntries(scope)))


def main():
    setup, previous, version, prefix, texts, shots = sys.argv[1:7]
    os.makedirs(shots, exist_ok=True)
    problems = []
    with Display() as display:
        wine = Wine(prefix, display.name)
        pages = Pages(wine, os.path.abspath(texts), version, problems)
        try:
            forCurrentUser(wine, os.path.abspath(setup), pages, shots, problems)
            longPathKept(wine, os.path.abspath(setup), problems)
            overThePrevious(wine, os.path.abspath(setup), os.path.abspath(previous), pages, shots, problems)
        finally:
            subprocess.run(["wineserver", "-k"], env=wine.env)
    if not problems:
        print("Windows setup: scopes and upgrades kept the choices and left nothing behind")
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
