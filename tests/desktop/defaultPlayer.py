#!/usr/bin/env python3
"""A video player stays the program that opens videos once the editor is installed beside it.

Usage: defaultPlayer.py ENTRY

ENTRY is the editor's desktop entry as installed. It goes into a scratch data folder beside a
stand-in player's entry, which sorts after it as "vlc.desktop" does, indexed as the package
manager's trigger indexes /usr/share/applications (update-desktop-database). For every video
type the editor lists, GLib (gio mime) and xdg-mime's own rules must name the player, once
chosen by the user, by the administrator, by the distribution or by the README's one-line fix,
and GLib must still offer the editor ("Open with").
"""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

PLAYER = "vlc.desktop"
README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")

# Where each kind of owner writes its choice, below the scratch root: the user's config, the
# administrator's (XDG_CONFIG_DIRS, /etc/xdg) and the distribution's (XDG_DATA_DIRS).
CHOSEN_BY = {"the user": "config", "the administrator": "etc/xdg", "the distribution": "share/applications"}


def entryValue(entry, key):
    for line in open(entry):
        if line.startswith(key + "="):
            return line.strip()[len(key) + 1:]
    return ""


def mimeTypes(entry):
    return [kind for kind in entryValue(entry, "MimeType").split(";") if kind]


def readmeFix():
    """The README's command that makes a player the default for the editor's types."""
    for line in open(README):
        if line.startswith("xdg-mime default "):
            return line.strip()
    raise AssertionError("README.md has no line starting with 'xdg-mime default'")


def standIn(path):
    with open(path, "w") as out:
        out.write("#!/bin/sh\n")
    os.chmod(path, 0o755)


class Desktop:
    """A scratch set of XDG folders holding only the editor's and the player's entries."""

    def __init__(self, root, entry, shipped):
        self.root = root
        self.applications = os.path.join(root, "share", "applications")
        binDir = os.path.join(root, "bin")
        for folder in (self.applications, binDir, os.path.join(root, "etc", "xdg"), os.path.join(root, "config")):
            os.makedirs(folder, exist_ok=True)
        self.editorId = os.path.basename(entry)
        for path in (entry, *shipped):
            shutil.copy(path, self.applications)
        with open(os.path.join(self.applications, PLAYER), "w") as out:
            out.write("[Desktop Entry]\nType=Application\nName=Player\nExec=player %%U\nMimeType=%s;\n"
                      % ";".join(mimeTypes(entry)))
        # GLib offers only entries whose program is on the PATH.
        for program in ("player", entryValue(entry, "Exec").split()[0]):
            standIn(os.path.join(binDir, program))
        subprocess.run(["update-desktop-database", self.applications], check=True)
        self.env = {"PATH": binDir + ":" + os.environ["PATH"], "HOME": root, "LANG": "C.UTF-8",
                    "XDG_CONFIG_HOME": os.path.join(root, "config"),
                    "XDG_CONFIG_DIRS": os.path.join(root, "etc", "xdg"),
                    "XDG_DATA_HOME": os.path.join(root, "home-data"), "XDG_DATA_DIRS": os.path.join(root, "share"),
                    "XDG_CURRENT_DESKTOP": "X-Generic", "GIO_USE_VFS": "local"}

    def choose(self, folder, kinds):
        with open(os.path.join(self.root, folder, "mimeapps.list"), "w") as out:
            out.write("[Default Applications]\n" + "".join("%s=%s\n" % (kind, PLAYER) for kind in kinds))

    def run(self, command):
        # The README's line names the entry where the package puts it.
        command = command.replace("/usr/share/applications/", self.applications + "/")
        subprocess.run(["sh", "-c", command], env=self.env, check=True)

    def glib(self, kind):
        """GLib's default for kind and the applications it offers for it."""
        out = subprocess.run(["gio", "mime", kind], env=self.env, check=True, capture_output=True, text=True).stdout
        default = re.search(r"Default application for .*: (\S+)", out)
        return (default.group(1) if default else None), re.findall(r"^\t(\S+\.desktop)$", out, re.M)

    def xdgMime(self, kind):
        return subprocess.run(["xdg-mime", "query", "default", kind], env=self.env, check=True,
                              capture_output=True, text=True).stdout.strip()


def check(desktop, who, kinds, problems):
    for kind in kinds:
        default, offered = desktop.glib(kind)
        if default != PLAYER:
            problems.append("chosen by %s, GLib opens %s with %s, not the player" % (who, kind, default))
        if desktop.editorId not in offered:
            problems.append("chosen by %s, GLib no longer offers the editor for %s" % (who, kind))
        default = desktop.xdgMime(kind)
        if default != PLAYER:
            problems.append("chosen by %s, xdg-mime opens %s with %s, not the player" % (who, kind, default))


@contextlib.contextmanager
def scratchDesktop(entry, shipped):
    root = tempfile.mkdtemp(prefix="velmora-mime-")
    try:
        yield Desktop(root, entry, shipped)
    finally:
        shutil.rmtree(root)


def playerStaysDefault(entry, problems, shipped=()):
    """shipped: the other files a package puts beside the entry, which the desktop reads too."""
    kinds = mimeTypes(entry)
    if not kinds:
        problems.append("the entry lists no video types: the editor is missing from \"Open with\"")
    for who, folder in CHOSEN_BY.items():
        with scratchDesktop(entry, shipped) as desktop:
            desktop.choose(folder, kinds)
            check(desktop, who, kinds, problems)
    with scratchDesktop(entry, shipped) as desktop:
        desktop.run(readmeFix())
        check(desktop, "the README's command", kinds, problems)


def main():
    problems = []
    playerStaysDefault(sys.argv[1], problems)
    print("\n".join(problems) if problems else "the player stays the default; the editor stays in Open with")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
