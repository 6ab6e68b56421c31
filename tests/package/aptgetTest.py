#!/usr/bin/env python3
"""The package test's apt-get (aptget.py): aptgetTest.py error | lock

error  a failing apt-get reports apt's own message, not only its status
lock   with another process holding the package manager's lock for a few seconds, apt-get waits
       for it and then does its work

Both run apt-get over a scratch root of its own (its status file, lock, lists and caches), so
neither takes this system's lock nor touches its packages, and any user may run them.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from aptget import AptError, aptGet  # noqa: E402

MISSING = "velmora-no-such-package"
HOLD_SECONDS = 3
# What apt-get reads and locks under its root: an empty package database and no sources.
SCRATCH_DIRECTORIES = ("var/lib/dpkg", "var/lib/apt/lists/partial", "var/cache/apt/archives/partial",
                       "etc/apt/sources.list.d", "etc/apt/preferences.d", "etc/apt/apt.conf.d")
SCRATCH_FILES = ("var/lib/dpkg/status", "etc/apt/sources.list")

# Takes the lock as apt does (fcntl), says so, keeps it a while. Another apt may hold it: wait.
HOLDER = """
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX)
print("held", flush=True)
time.sleep(float(sys.argv[2]))
"""


def makeScratchRoot(root):
    for directory in SCRATCH_DIRECTORIES:
        os.makedirs(os.path.join(root, directory))
    for name in SCRATCH_FILES:
        open(os.path.join(root, name), "w").close()


def lockOf(root):
    return os.path.join(root, "var/lib/dpkg/lock-frontend")


def failure(root, *args):
    try:
        aptGet("-o", "Dir=" + root, *args, elevate=False)  # a test may not ask for a password
    except AptError as error:
        return str(error)
    raise AssertionError("apt-get %s succeeded" % " ".join(args))


def checkError(root):
    message = failure(root, "purge", MISSING)
    return [] if "\nE: Unable to locate package " + MISSING in message else ["apt's own error is missing from: " + message]


def checkLock(root):
    open(lockOf(root), "w").close()
    holder = subprocess.Popen([sys.executable, "-c", HOLDER, lockOf(root), str(HOLD_SECONDS)], stdout=subprocess.PIPE,
                              text=True)
    try:
        if holder.stdout.readline().strip() != "held":
            return ["the stand-in for another package manager did not get the lock"]
        start = time.monotonic()
        message = failure(root, "purge", MISSING)
        waited = time.monotonic() - start
    finally:
        holder.wait()
    # The package's name is looked up only once the lock is taken.
    if "Unable to locate package " + MISSING not in message:
        return ["apt-get gave up instead of waiting for the lock:\n" + message]
    return [] if waited >= HOLD_SECONDS - 1 else ["apt-get did not wait for the lock (%.1f s)" % waited]


def main():
    with tempfile.TemporaryDirectory(prefix="velmora-apt-") as root:
        makeScratchRoot(root)
        problems = {"error": checkError, "lock": checkLock}[sys.argv[1]](root)
    print("\n".join(problems) if problems else "apt-get: " + sys.argv[1] + " as expected")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
