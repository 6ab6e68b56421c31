"""apt-get as scripts/deps.sh runs it: it waits for another package manager's lock instead of
failing at once, and a failure carries apt's own words."""

import os
import shutil
import subprocess

LOCK_TIMEOUT_SECONDS = 900


class AptError(Exception):
    pass


def aptGet(*args, elevate=True):
    """apt-get, as root where we can be: directly, or through sudo (which may ask for a password)."""
    command = ["env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-o", "DPkg::Lock::Timeout=%d" % LOCK_TIMEOUT_SECONDS,
               "-y", "-q", *args]
    if elevate and os.geteuid() != 0 and shutil.which("sudo"):
        command.insert(0, "sudo")
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise AptError("%s failed with status %d:\n%s%s" % (" ".join(command), done.returncode,
                                                            done.stdout, done.stderr))
    return done.stdout
