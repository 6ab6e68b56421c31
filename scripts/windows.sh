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

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  # wine32 is an i386 package; the architecture must be known before its list is fetched.
  if $run_tests && command -v dpkg >/dev/null && ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    as_root apt-get update -qq
  fi
  velmora_install_deps "$($run_tests && echo windows-test || echo windows)"
}

build_programs() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON -DVELMORA_GUI=ON -DVELMORA_WINEPREFIX="$prefix"
  cmake --build "$build" -j "$jobs"
}

# A fresh prefix for every run, so no state of an earlier run can make a test pass.
make_prefix() {
  export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
  wineserver -k 2>/dev/null || true  # a server left over from an interrupted run of this prefix
  rm -rf "$prefix"
  # No Mono or Gecko installers: the tests need neither, and they would ask for downloads. No
  # display either, so that nothing shows on the user's own.
  env -u DISPLAY WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i
  # Without a window manager, unmanaged windows get Wine's own captions and close at once.
  env -u DISPLAY wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  # Windows registers its movie types; a fresh prefix does not, and would show .avi files with the
  # plain file icon. Any icon of its own will do.
  env -u DISPLAY wine reg add 'HKCR\.avi' /ve /d avifile /f >/dev/null
  env -u DISPLAY wine reg add 'HKCR\avifile\DefaultIcon' /ve /d 'C:\windows\system32\winemine.exe,0' /f >/dev/null
  cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
  # The prefix's own desktop folder rather than Wine's link to our home: tests put files there.
  local desktop
  desktop=$prefix/drive_c/users/$(id -un)/Desktop
  if [[ -L $desktop ]]; then rm "$desktop"; fi
  mkdir -p "$desktop"
  wineserver -w
}

run_windows_tests() {
  make_prefix
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" scripts/wine-tests.sh "$build" "$prefix" -j "$jobs"
}

install_packages
build_programs
echo "Windows programs: $build/app/velmora.exe, $build/cli/velmora-tag.exe"
if $run_tests; then
  run_windows_tests
  echo "Windows tests passed."
fi
