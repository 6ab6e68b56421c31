#!/usr/bin/env python3
"""The package test's apt-get (aptget.py): aptgetTest.py error | lock

error  a failing apt-get reports apt's own message, not only its status (any user)
lock   with another process holding the package manager's lock for a few seconds, apt-get waits
       for it and then does its work (root only; others skip with exit status 77)
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from aptget import AptError, aptGet  # noqa: E402

MISSING = "velmora-no-such-package"
LOCK = "/var/lib/dpkg/lock-frontend"
HOLD_SECONDS = 3
SKIP = 77

# Takes the lock as apt does (fcntl), says so, keeps it a while. Another apt may hold it: wait.
HOLDER = """
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX)
print("held", flush=True)
time.sleep(float(sys.argv[2]))
"""


def failure(*args):
    try:
        aptGet(*args, elevate=False)  # a test may not ask for a password
    except AptError as error:
        return str(error)
    raise AssertionError("apt-get %s succeeded" % " ".join(args))


def checkError():
    message = failure("purge", MISSING)
    return [] if "\nE: " in message else ["apt's own error is missing from: " + message]


def checkLock():
    if os.geteuid() != 0:
        print("skipped: only root may take the package manager's lock")
        return None
    holder = subprocess.Popen([sys.executable, "-c", HOLDER, LOCK, str(HOLD_SECONDS)], stdout=subprocess.PIPE,
                              text=True)
    try:
        if holder.stdout.readline().strip() != "held":
            return ["the stand-in for another package manager did not get the lock"]
        start = time.monotonic()
        message = failure("purge", MISSING)
        waited = time.monotonic() - start
    finally:
        holder.wait()
    # The package's name is looked up only once the lock is taken.
    if "Unable to locate package " + MISSING not in message:
        return ["apt-get gave up instead of waiting for the lock:\n" + message]
    return [] if waited >= HOLD_SECONDS - 1 else ["apt-get did not wait for the lock (%.1f s)" % waited]


def main():
    problems = {"error": checkError, "lock": checkLock}[sys.argv[1]]()
    if problems is None:
        return SKIP
    print("\n".join(problems) if problems else "apt-get: " + sys.argv[1] + " as expected")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
