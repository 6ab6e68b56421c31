#!/usr/bin/env bash
# Runs the tests of a Windows build under Wine, on the X display already set (scripts/windows.sh
# gives it a private one): wine-tests.sh BUILD_DIR PREFIX [CTEST_ARGS...]
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
build=$1 prefix=$2
shift 2
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
# A Windows program cannot ask for its Unix user; tests of what root may do need it (UnderWine.h).
export VELMORA_UNIX_UID=$(id -u)
# The one server holds every handle of every test program running at once; an ordinary user's
# soft limit of 1,024 descriptors runs out under a parallel run, so it takes the hard limit.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
# One server and one set of Wine's own processes (services, the desktop on this display) for
# all the test programs, instead of one each.
wineserver -p
trap 'wineserver -k' EXIT
scripts/wine-run.sh "$prefix" rundll32.exe user32.dll,GetDesktopWindow
ctest --test-dir "$build" --output-on-failure "$@"
