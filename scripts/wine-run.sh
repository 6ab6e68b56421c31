#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix: wine-run.sh PREFIX PROGRAM [ARGS...]
# ctest uses it as the emulator of the Windows build. Wine's harmless notice about raw device
# access is dropped from stderr; everything else passes through, and so does the exit status.
set -uo pipefail
export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
shift
wine "$@" 2> >(grep -v --line-buffered 'Read access denied for device' >&2)
status=$?
wait
exit "$status"
