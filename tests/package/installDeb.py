#!/usr/bin/env python3
"""Installs the Debian package as a user would, uses it, removes it.

Usage: installDeb.py VELMORA_DEB VERSION SCREENSHOT_DIR

lintian must report no errors. As root (CI): apt-get install ./velmora_*.deb, then apt-get purge. Otherwise the package is
unpacked into a scratch root instead (dpkg-deb -x) and its programs run from there. Checks the
version, the menu entry, the icons and the man pages where the desktop and man look for them,
starts the installed editor on a private X server with a file to open (velmora FILE), edits and
saves that file's tag with keys, and after the removal that none of the package's files is left.
"""

import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "e2e")]
from aptget import aptGet  # noqa: E402
from x11session import (TAGGED_FIELDS, Display, Session, savedTag, scratchHome, waitFor,  # noqa: E402
                        writeTaggedMovie)

ICONS = ["16x16/apps/velmora.png", "32x32/apps/velmora.png", "48x48/apps/velmora.png",
         "256x256/apps/velmora.png", "scalable/apps/velmora.svg"]


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


def packageFiles(deb):
    """The regular files and links the package puts on the system, as absolute paths."""
    names = run("sh", "-c", 'dpkg-deb --fsys-tarfile "$1" | tar -t', "sh", deb).split("\n")
    return [name[1:] for name in names if name and not name.endswith("/")]


class Installed:
    """The package installed system-wide (root) or unpacked into a scratch root."""

    def __init__(self, deb):
        self.deb = os.path.abspath(deb)
        self.asRoot = os.geteuid() == 0
        self.root = "/" if self.asRoot else tempfile.mkdtemp(prefix="velmora-deb-root-")

    def install(self):
        if self.asRoot:
            if subprocess.run(["dpkg", "-s", "velmora"], capture_output=True).returncode == 0:
                raise SystemExit("velmora is installed on this system already: not touching it")
            aptGet("install", self.deb)
        else:
            run("dpkg-deb", "-x", self.deb, self.root)

    def remove(self):
        if self.asRoot:
            aptGet("purge", "velmora")
        else:
            shutil.rmtree(self.root)

    def path(self, absolute):
        return os.path.join(self.root, absolute.lstrip("/"))


def checkFiles(installed, version, problems):
    out = run(installed.path("/usr/bin/velmora-tag"), "--version")
    if version not in out:
        problems.append("velmora-tag --version says %r, not %s" % (out.strip(), version))
    entry = installed.path("/usr/share/applications/org.velmora.Velmora.desktop")
    subprocess.run(["desktop-file-validate", entry], check=True)
    lines = open(entry).read().splitlines()
    if "Exec=velmora %f" not in lines or not os.access(installed.path("/usr/bin/velmora"), os.X_OK):
        problems.append("the menu entry does not start the installed /usr/bin/velmora with a file")
    for icon in ICONS:
        if not os.path.isfile(installed.path("/usr/share/icons/hicolor/" + icon)):
            problems.append("icon missing: " + icon)
    for page in ["velmora.1.gz", "velmora-tag.1.gz"]:
        manual = installed.path("/usr/share/man/man1/" + page)
        text = run("zcat", manual) if os.path.isfile(manual) else ""
        if ("Velmora " + version) not in text:
            problems.append("man page %s missing or without version %s" % (page, version))
    for other in ["/usr/share/metainfo/org.velmora.Velmora.metainfo.xml",
                  "/usr/share/doc/velmora/copyright", "/usr/share/bash-completion/completions/velmora-tag"]:
        if not os.path.isfile(installed.path(other)):
            problems.append("missing: " + other)


def editOpenedFile(installed, shots, problems):
    """velmora FILE: the file is selected and its tag loaded, so Tab reaches its Comment."""
    with scratchHome("velmora-deb-home-") as (home, desktop):
        tagged = writeTaggedMovie(os.path.join(desktop, "tagged.avi"))
        with Display() as display:
            session = Session.inHome(display.name, home)
            editor = subprocess.Popen([installed.path("/usr/bin/velmora"), tagged], env=session.env)
            try:
                window = session.focusWindow("Velmora")
                session.screenshot(window, os.path.join(shots, "installed-opened-file.png"))
                session.saveComment()  # the tree has the focus, on the opened file
                saved = waitFor("the saved comment", lambda: savedTag(installed.path("/usr/bin/velmora-tag"), tagged))
                session.keys("Escape")
                status = editor.wait(timeout=30)
            finally:
                if editor.poll() is None:
                    editor.kill()
                    editor.wait()
        if saved["movie"] != TAGGED_FIELDS["movie"]:
            problems.append("the opened file's tag was not the one loaded: %r" % saved)
        if status != 0:
            problems.append("the installed editor ended with status %d" % status)


def main():
    deb, version, shots = sys.argv[1:4]
    os.makedirs(shots, exist_ok=True)
    problems = []
    # Errors fail the run; warnings are shown, and the README says which ones stay and why.
    lint = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", deb],
                          capture_output=True, text=True)
    print(lint.stdout, end="")
    if lint.returncode != 0:
        problems.append("lintian reports errors:\n" + lint.stdout + lint.stderr)
    packaged = run("dpkg-deb", "-f", deb, "Version").strip()
    if packaged != version:
        problems.append("the package's version is %s, not %s" % (packaged, version))
    files = packageFiles(deb)
    installed = Installed(deb)
    installed.install()
    try:
        checkFiles(installed, version, problems)
        editOpenedFile(installed, shots, problems)
    finally:
        installed.remove()
    left = [name for name in files if os.path.lexists(installed.path(name))]
    if left:
        problems.append("left after removal: %s" % ", ".join(left))
    if problems:
        print("\n".join(problems))
        return 1
    print("Debian package: installed, used and removed cleanly (%d files)" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
