#!/usr/bin/env python3
"""Installs the two Debian packages as their users would, uses them, removes them.

Usage: installDeb.py --system-wide|--scratch-root VELMORA_TAG_DEB VELMORA_DEB VERSION SCREENSHOT_DIR

lintian must report no errors, and velmora-tag must need nothing beyond the C and C++ runtimes.
--system-wide (as root, or through sudo; ./test chooses): apt-get installs velmora-tag alone,
then velmora beside it, and purges both at the end. --scratch-root: the packages are unpacked
into a scratch root instead (dpkg-deb -x) and their programs run from there. Checks the version, the companion on its own, the menu entry, the icons
and the man pages where the desktop and man look for them, that a video player stays the
default, starts the installed editor on a private X server with a file to open (velmora FILE)
and a launch id as a launcher gives it, edits and saves that file's tag with keys, and after the
removal that none of the packages' files is left.
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "e2e"), os.path.join(here, "..", "desktop")]
from aptget import aptGet  # noqa: E402
from defaultPlayer import playerStaysDefault  # noqa: E402
from x11session import (TAGGED_FIELDS, Display, Session, savedTag, scratchHome, waitFor,  # noqa: E402
                        writeTaggedMovie)

ICONS = ["16x16/apps/velmora.png", "32x32/apps/velmora.png", "48x48/apps/velmora.png",
         "256x256/apps/velmora.png", "scalable/apps/velmora.svg"]
ENTRY = "/usr/share/applications/org.velmora.Velmora.desktop"
# All the companion may depend on: the C library, the C++ library and the unwinder it throws with.
RUNTIMES = {"libc6", "libgcc-s1", "libstdc++6"}
LAUNCH_ID = "velmora-package-test_TIME0"


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


def packageFiles(deb):
    """The regular files and links the package puts on the system, as absolute paths."""
    names = run("sh", "-c", 'dpkg-deb --fsys-tarfile "$1" | tar -t', "sh", deb).split("\n")
    return [name[1:] for name in names if name and not name.endswith("/")]


def field(deb, name):
    return run("dpkg-deb", "-f", deb, name).strip()


def dependencies(deb):
    return [part.strip() for part in field(deb, "Depends").split(",") if part.strip()]


class Installed:
    """The packages installed system-wide (as root, or through sudo) or unpacked into a scratch root."""

    def __init__(self, debs, systemWide):
        self.names = []
        self.asRoot = systemWide
        self.root = "/" if self.asRoot else tempfile.mkdtemp(prefix="velmora-deb-root-")
        for deb in debs:
            name = field(deb, "Package")
            if self.asRoot and subprocess.run(["dpkg", "-s", name], capture_output=True).returncode == 0:
                raise SystemExit("%s is installed on this system already: not touching it" % name)

    def install(self, deb):
        if self.asRoot:
            aptGet("install", os.path.abspath(deb))
        else:
            run("dpkg-deb", "-x", deb, self.root)
        self.names.append(field(deb, "Package"))

    def remove(self):
        if not self.asRoot:
            shutil.rmtree(self.root)
        elif self.names:
            aptGet("purge", *self.names)

    def path(self, absolute):
        return os.path.join(self.root, absolute.lstrip("/"))


def checkControl(tagDeb, editorDeb, version, problems):
    for deb, name in ((tagDeb, "velmora-tag"), (editorDeb, "velmora")):
        if field(deb, "Package") != name or field(deb, "Version") != version:
            problems.append("%s is %s %s, not %s %s" % (deb, field(deb, "Package"), field(deb, "Version"),
                                                        name, version))
    extra = [need for need in dependencies(tagDeb) if need.split()[0] not in RUNTIMES]
    if extra:
        problems.append("velmora-tag needs more than the C and C++ runtimes: " + ", ".join(extra))
    for deb in tagDeb, editorDeb:
        if field(deb, "Homepage"):
            problems.append("%s names a home page it was not given: %s" % (deb, field(deb, "Homepage")))
    if "velmora-tag (= %s)" % version not in dependencies(editorDeb):
        problems.append("velmora does not depend on velmora-tag %s: %s" % (version, field(editorDeb, "Depends")))


def checkManPage(installed, page, version, problems):
    manual = installed.path("/usr/share/man/man1/" + page)
    text = run("zcat", manual) if os.path.isfile(manual) else ""
    if ("Velmora " + version) not in text:
        problems.append("man page %s missing or without version %s" % (page, version))


def checkFilesExist(installed, paths, problems):
    for path in paths:
        if not os.path.isfile(installed.path(path)):
            problems.append("missing: " + path)


def checkCompanion(installed, version, problems):
    """velmora-tag on its own, before the editor is installed."""
    out = run(installed.path("/usr/bin/velmora-tag"), "--version")
    if version not in out:
        problems.append("velmora-tag --version says %r, not %s" % (out.strip(), version))
    checkManPage(installed, "velmora-tag.1.gz", version, problems)
    checkFilesExist(installed, ["/usr/share/bash-completion/completions/velmora-tag",
                                "/usr/share/zsh/vendor-completions/_velmora-tag",
                                "/usr/share/fish/vendor_completions.d/velmora-tag.fish",
                                "/usr/share/doc/velmora-tag/copyright"], problems)
    if os.path.lexists(installed.path("/usr/bin/velmora")):
        problems.append("the companion's package brought the editor")


def checkEditor(installed, files, version, problems):
    entry = installed.path(ENTRY)
    subprocess.run(["desktop-file-validate", entry], check=True)
    lines = open(entry).read().splitlines()
    if "Exec=velmora %f" not in lines or not os.access(installed.path("/usr/bin/velmora"), os.X_OK):
        problems.append("the menu entry does not start the installed /usr/bin/velmora with a file")
    checkFilesExist(installed, ["/usr/share/icons/hicolor/" + icon for icon in ICONS], problems)
    checkManPage(installed, "velmora.1.gz", version, problems)
    checkFilesExist(installed, ["/usr/share/metainfo/org.velmora.Velmora.metainfo.xml",
                                "/usr/share/doc/velmora/copyright"], problems)
    # Anything else the package puts beside the entry (a mimeapps.list, say) is read with it.
    folder = os.path.dirname(ENTRY)
    beside = [installed.path(name) for name in files if os.path.dirname(name) == folder and name != ENTRY]
    playerStaysDefault(entry, problems, beside)


class StartupWatch:
    """xev on the root window, where a launcher hears a program's startup-notification messages."""

    def __init__(self, env):
        self.env = env
        self.xev = subprocess.Popen(["xev", "-root", "-event", "property"], env=env, stdout=subprocess.PIPE)
        self.seen = b""
        waitFor("xev to watch the root window", self.watching)

    def watching(self):
        subprocess.run(["xprop", "-root", "-f", "VELMORA_PROBE", "8s", "-set", "VELMORA_PROBE", "1"], env=self.env,
                       check=True)
        if select.select([self.xev.stdout], [], [], 0.2)[0]:
            self.seen += os.read(self.xev.stdout.fileno(), 65536)
        return b"VELMORA_PROBE" in self.seen

    def stop(self):
        self.xev.terminate()
        return (self.seen + self.xev.communicate()[0]).decode(errors="replace")


def editOpenedFile(installed, shots, problems):
    """velmora FILE: the file is selected and its tag loaded, so Tab reaches its Comment. Started
    with a launch id as the entry's StartupNotify asks, it tells the launcher when its window is up."""
    with scratchHome("velmora-deb-home-") as (home, desktop):
        tagged = writeTaggedMovie(os.path.join(desktop, "tagged.avi"))
        with Display() as display:
            session = Session.inHome(display.name, home)
            watch = StartupWatch(session.env)
            editor = subprocess.Popen([installed.path("/usr/bin/velmora"), tagged],
                                      env=dict(session.env, DESKTOP_STARTUP_ID=LAUNCH_ID))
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
                heard = watch.stop()
        if "_NET_STARTUP_INFO_BEGIN" not in heard:
            problems.append("the editor never told the launcher that its window is up (_NET_STARTUP_INFO)")
        if saved["movie"] != TAGGED_FIELDS["movie"]:
            problems.append("the opened file's tag was not the one loaded: %r" % saved)
        if status != 0:
            problems.append("the installed editor ended with status %d" % status)


def lint(debs, problems):
    # Errors fail the run; warnings are shown, and the README says which ones stay and why.
    result = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", *debs],
                            capture_output=True, text=True)
    print(result.stdout, end="")
    if result.returncode != 0:
        problems.append("lintian reports errors:\n" + result.stdout + result.stderr)


def main():
    where, tagDeb, editorDeb, version, shots = sys.argv[1:6]
    if where not in ("--system-wide", "--scratch-root"):
        raise SystemExit(__doc__)
    os.makedirs(shots, exist_ok=True)
    problems = []
    lint([tagDeb, editorDeb], problems)
    checkControl(tagDeb, editorDeb, version, problems)
    files = packageFiles(tagDeb) + packageFiles(editorDeb)
    installed = Installed([tagDeb, editorDeb], where == "--system-wide")
    try:
        installed.install(tagDeb)
        checkCompanion(installed, version, problems)
        installed.install(editorDeb)
        checkEditor(installed, packageFiles(editorDeb), version, problems)
        editOpenedFile(installed, shots, problems)
    finally:
        installed.remove()
    left = [name for name in files if os.path.lexists(installed.path(name))]
    if left:
        problems.append("left after removal: %s" % ", ".join(left))
    if problems:
        print("\n".join(problems))
        return 1
    print("Debian packages: installed, used and removed cleanly (%d files)" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
