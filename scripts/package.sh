#!/usr/bin/env bash
# Builds the packages with CPack: package.sh deb | nsis | all
#   deb   velmora_<version>_<arch>.deb from a Release build in build-package/
#   nsis  velmora-<version>-win32-setup.exe and velmora-<version>-win32.zip from the MinGW-w64
#         build in build-win32/ (the tree scripts/windows.sh builds)
# The artefacts land in packages/.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/deps.sh

out=$PWD/packages
# Every time stamp in a package is the last commit's unless the caller chose one, so the same
# sources give the same bytes.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && epoch=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi
jobs=$(nproc 2>/dev/null || echo 2)

# Debian's hardening flags (dpkg-buildflags), as a package built by Debian's own tools gets them.
build_deb() {
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  velmora_install_deps package-deb
  local build=build-package
  VELMORA_DEB_CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    VELMORA_DEB_CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    VELMORA_DEB_LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake --preset package
  cmake --build "$build" -j "$jobs"
  (cd "$build" && cpack -G DEB -B "$out")
  rm -rf "$out/_CPack_Packages"
}

build_nsis() {
  velmora_install_deps package-windows
  scripts/windows-sign.sh --check
  scripts/windows.sh
  (cd build-win32 && cpack -G "NSIS;ZIP" -B "$out")
  rm -rf "$out/_CPack_Packages"
}

case ${1:-} in
  deb) build_deb ;;
  nsis) build_nsis ;;
  all) build_deb; build_nsis ;;
  *) echo "usage: scripts/package.sh deb|nsis|all" >&2; exit 2 ;;
esac
ls -l "$out"
