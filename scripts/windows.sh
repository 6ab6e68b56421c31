#!/usr/bin/env bash
# Builds the 32-bit Windows programs (velmora.exe, velmora-tag.exe) into build-win32/ with
# MinGW-w64. With --test it also runs their tests under Wine on a private X server, in a fresh
# 32-bit prefix at build-win32/wineprefix.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/deps.sh

build=build-win32
prefix=$PWD/$build/wineprefix
jobs=$(nproc 2>/dev/null || echo 2)
run_tests=false
[[ ${1:-} == --test ]] && run_tests=true

install_packages() {
  # wine32 is an i386 package; the architecture must be known before its list is fetched.
  if $run_tests && command -v dpkg >/dev/null && ! dpkg --print-foreign-architectures | grep -qx i386; then
    velmora_as_root dpkg --add-architecture i386
    velmora_as_root apt-get update -qq
  fi
  velmora_install_deps "$($run_tests && echo windows-test || echo windows)"
}

build_programs() {
  # CMakePresets.json's win32 preset configures $build with $prefix as its Wine prefix. A tree that
  # is tested turns warnings into errors; one built only for its programs or packages does not.
  local strict=()
  $run_tests && strict=(-DVELMORA_WERROR=ON)
  cmake --preset win32 "${strict[@]}"
  cmake --build "$build" -j "$jobs"
}

run_windows_tests() {
  scripts/wine-prefix.sh "$prefix"
  python3 tests/e2e/x11session.py scripts/wine-tests.sh "$build" "$prefix" -j "$jobs"
}

install_packages
build_programs
echo "Windows programs: $build/app/velmora.exe, $build/cli/velmora-tag.exe"
if $run_tests; then
  run_windows_tests
  echo "Windows tests passed."
fi
