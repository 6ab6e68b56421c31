# Shared by ./run, ./test and the scripts: installs the Debian packages a purpose needs, or, on a
# system without apt, says what to install for each purpose.
#   run              build the editor and start it
#   test             build the normal and the sanitizer trees and run their tests
#   windows          build the 32-bit Windows programs with MinGW-w64
#   windows-test     ... and run their tests under Wine (needs the i386 architecture)
#   package-deb      build the Debian package; package-windows: the setup program and the zip
#   package-test     install, start and remove the packages as their users would
#   clean-room       bootstrap a minimal Debian and run ./run and ./test in it (scripts/clean-room.sh)

velmora_packages() {
  # qt6-base-dev's CMake files look for xkbcommon without depending on it.
  local build=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libxkbcommon-dev adwaita-icon-theme
               nlohmann-json3-dev)
  # A private X server, keys and screenshots for the end-to-end tests (weston and Qt's Wayland
  # plugin, in the test list, for the same on Wayland).
  local display=(xvfb xfonts-base xdotool imagemagick x11-utils python3)
  local mingw=(cmake ninja-build g++-mingw-w64-i686 googletest nlohmann-json3-dev)
  # The desktop's own tools: the validators, and GLib's and xdg-mime's choice of a default.
  local desktop=(desktop-file-utils appstream appstream-util libglib2.0-bin xdg-utils)
  # File systems without the no-replace rename, through FUSE: FAT and exFAT images, and one of ours.
  local fuse=(fuse3 libfuse3-dev fusefat dosfstools exfat-fuse exfatprogs)
  case "$1" in
    run) echo "${build[@]}" ;;
    test) echo "${build[@]}" clang libgtest-dev libgmock-dev "${display[@]}" "${desktop[@]}" "${fuse[@]}" \
               fonts-dejavu-core mandoc man-db bash-completion zsh fish jq openbox dbus at-spi2-core \
               python3-pyatspi weston qt6-wayland orca speech-dispatcher ;;
    windows) echo "${mingw[@]}" ;;
    windows-test) echo "${mingw[@]}" wine wine32:i386 fonts-wine locales "${display[@]}" ;;
    package-deb) echo "${build[@]}" dpkg-dev file ;;
    package-windows) echo "${mingw[@]}" nsis zip osslsigncode ;;
    package-test) echo lintian fakeroot unzip openssl osslsigncode "${desktop[@]}" "${display[@]}" ;;
    clean-room) echo debootstrap git xvfb x11-utils xdotool ;;
  esac
}

# The sanitizers' runtime of the clang that is installed, which Debian packages per version.
velmora_clang_runtime() {
  local major
  major=$(clang -dumpversion 2>/dev/null | cut -d. -f1)
  [[ -n $major ]] && echo "libclang-rt-$major-dev"
}

velmora_is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

velmora_missing() {
  local pkg
  for pkg in "$@"; do
    velmora_is_installed "$pkg" || echo "$pkg"
  done
}

# True where this user can act as root: is root, or may use sudo without a password, or may be
# asked for one on the terminal they are at. sudo is never left waiting for a terminal nobody
# reads.
velmora_can_be_root() {
  [[ $(id -u) -eq 0 ]] && return 0
  command -v sudo >/dev/null 2>&1 || return 1
  sudo -n true 2>/dev/null || [[ -t 0 && -t 2 ]]
}

velmora_as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# Why this user cannot act as root, in words for a message.
velmora_why_not_root() {
  if command -v sudo >/dev/null 2>&1; then
    echo "not root, and sudo cannot be used without a password and no terminal to ask on"
  else
    echo "not root, and no sudo"
  fi
}

# The packages of those named that are installed on this system.
velmora_installed() {
  local pkg
  for pkg in "$@"; do
    if velmora_is_installed "$pkg"; then echo "$pkg"; fi
  done
}

velmora_apt_install() {
  (($#)) || return 0
  if ! velmora_can_be_root; then
    echo "Cannot install the missing packages ($(velmora_why_not_root)): $*" >&2
    echo "Install them as root, then run this again." >&2
    return 1
  fi
  echo "Installing: $*"
  velmora_as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive velmora_as_root apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "$@"
}

velmora_list_all_purposes() {
  echo "This system has no Debian package manager. Install these (or their equivalents):" >&2
  local purpose
  for purpose in run test windows windows-test package-deb package-windows package-test clean-room; do
    printf '  %-16s %s\n' "$purpose:" "$(velmora_packages "$purpose")" >&2
  done
  echo "  test also needs the clang sanitizer runtime (Debian: libclang-rt-<version>-dev)." >&2
}

velmora_install_deps() {
  local wanted missing
  read -ra wanted <<<"$(velmora_packages "$1")"
  if ! command -v dpkg-query >/dev/null 2>&1; then
    velmora_list_all_purposes
    command -v cmake >/dev/null && command -v qmake6 >/dev/null && return 0
    return 1
  fi
  mapfile -t missing < <(velmora_missing "${wanted[@]}")
  velmora_apt_install "${missing[@]}"
  # The runtime is known only once clang is there.
  if [[ $1 == test ]]; then
    mapfile -t missing < <(velmora_missing "$(velmora_clang_runtime)")
    velmora_apt_install "${missing[@]}"
  fi
}
