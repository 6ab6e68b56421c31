#!/usr/bin/env bash
# Makes a fresh 32-bit Wine prefix for tests: wine-prefix.sh PREFIX. A fresh one for every run,
# so that no state of an earlier run can make a test pass.
set -euo pipefail
prefix=${1:-}
# The old prefix is removed whole: refuse anything that could be more than a prefix of ours.
if [[ -z $prefix || $(realpath -m -- "$prefix") == / ]]; then
  echo "wine-prefix.sh: refusing to remove '$prefix': give the path of a Wine prefix" >&2
  exit 2
fi
if [[ -d $prefix && -n $(ls -A -- "$prefix") && ! -f $prefix/system.reg ]]; then
  echo "wine-prefix.sh: refusing to remove '$prefix': it is not empty and not a Wine prefix" >&2
  exit 2
fi
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
wineserver -k 2>/dev/null || true  # a server left over from an interrupted run of this prefix
rm -rf -- "$prefix"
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
desktop=$prefix/drive_c/users/$(id -un)/Desktop
if [[ -L $desktop ]]; then rm "$desktop"; fi
mkdir -p "$desktop"
wineserver -w
