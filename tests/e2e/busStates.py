#!/usr/bin/env python3
"""The editor starts and ends cleanly whatever D-Bus the machine running the tests has.

Usage: busStates.py VELMORA

Four machines: with and without a D-Bus machine id, each with and without a session bus in the
environment the tests are started from. A machine id with no bus is the case that hurts: libdbus
then tries to autolaunch a bus, and leaks when that fails, which the sanitizer build reports as a
failed exit. The machine id is made present or absent by binding a file over the places libdbus
reads it from, in a mount namespace of the run's own (as root, or as a user where the kernel
allows user namespaces; elsewhere those two states are skipped, saying so).
"""

import os
import subprocess
import sys
import tempfile

from x11session import WAIT_SECONDS, Display, Session, scratchHome, verdict

MACHINE_ID_FILES = ["/etc/machine-id", "/var/lib/dbus/machine-id"]
MACHINE_ID = "0123456789abcdef0123456789abcdef\n"
SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test


def startAndEnd(velmora):
    """Child mode: the editor on a private display, ended with Escape. Exit 0 when clean."""
    with scratchHome("velmora-bus-") as (home, _):
        with Display() as display:
            session = Session.inHome(display.name, home)
            editor = subprocess.Popen([velmora], env=session.env, stderr=subprocess.PIPE, text=True)
            try:
                session.focusWindow("Velmora")
                session.keys("Escape")
                _, err = editor.communicate(timeout=WAIT_SECONDS)
            finally:
                if editor.poll() is None:
                    editor.kill()
                    editor.wait()
    if editor.returncode != 0:
        print("the editor ended with status %d:\n%s" % (editor.returncode, err))
    return editor.returncode


def withMachineId(present, scratch, command):
    """command in a mount namespace where libdbus finds the given machine id, or none."""
    idFile = os.path.join(scratch, "machine-id")
    with open(idFile, "w") as out:
        out.write(MACHINE_ID if present else "")
    binds = " && ".join('{ [ ! -e %s ] || mount --bind "$0" %s; }' % (path, path) for path in MACHINE_ID_FILES)
    # Binding needs a file to bind over; with none there, "present" needs /etc/machine-id at least.
    unshare = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        unshare.insert(1, "--map-root-user")
    return unshare + ["sh", "-c", binds + ' && shift && exec "$@"', idFile, "--", *command]


def runState(velmora, machineId, bus, scratch):
    command = [sys.executable, os.path.abspath(__file__), "--child", velmora]
    if bus:
        command = ["dbus-run-session", "--", *command]
    command = withMachineId(machineId, scratch, command)
    env = dict(os.environ)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    return subprocess.run(command, env=env, capture_output=True, text=True)


def namespacesWork(scratch):
    probe = subprocess.run(withMachineId(False, scratch, ["true"]), capture_output=True, text=True)
    return probe.returncode == 0, probe.stderr.strip()


def main():
    if sys.argv[1] == "--child":
        return startAndEnd(sys.argv[2])
    velmora = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory(prefix="velmora-bus-states-") as scratch:
        usable, why = namespacesWork(scratch)
        if not usable:
            print("skipped: the machine-id states need a mount namespace, refused here: " + why)
            return SKIPPED
        for machineId in (True, False):
            for bus in (True, False):
                state = "machine id %s, session bus %s" % ("present" if machineId else "absent",
                                                            "in the environment" if bus else "none")
                result = runState(velmora, machineId, bus, scratch)
                print("%s: exit %d" % (state, result.returncode))
                if result.returncode != 0:
                    problems.append("%s: exit %d\n%s%s" % (state, result.returncode, result.stdout, result.stderr))
    return verdict(problems)


if __name__ == "__main__":
    sys.exit(main())
