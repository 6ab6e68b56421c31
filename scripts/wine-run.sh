#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix: wine-run.sh PREFIX PROGRAM [ARGS...]
# ctest uses it as the emulator of the Windows build. The program's output goes through files,
# not straight to our pipes: Wine's helper processes (services, desktop) inherit the program's
# handles and outlive it, and would keep a pipe open for ever. Wine's harmless notice about raw
# device access is dropped from stderr; the exit status passes through.
set -uo pipefail
export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
shift
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
wine "$@" >"$out" 2>"$err"
status=$?
cat "$out"
grep -v 'Read access denied for device' "$err" >&2
exit "$status"
