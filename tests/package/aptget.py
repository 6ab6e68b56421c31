"""apt-get as scripts/deps.sh runs it: it waits for another package manager's lock instead of
failing at once, and a failure carries apt's own words."""

import os
import subprocess

LOCK_TIMEOUT_SECONDS = 900


class AptError(Exception):
    pass


def aptGet(*args):
    command = ["apt-get", "-o", "DPkg::Lock::Timeout=%d" % LOCK_TIMEOUT_SECONDS, "-y", "-q", *args]
    done = subprocess.run(command, capture_output=True, text=True,
                          env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    if done.returncode != 0:
        raise AptError("%s failed with status %d:\n%s%s" % (" ".join(command), done.returncode,
                                                            done.stdout, done.stderr))
    return done.stdout
