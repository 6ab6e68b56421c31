# Shared by ./test and ./run: installs the Debian packages a purpose needs, or says what to install.

velmora_packages() {
  local common=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev adwaita-icon-theme)
  case "$1" in
    run)  echo "${common[@]}" ;;
    test) echo "${common[@]}" clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev \
               xvfb xauth xfonts-base xdotool imagemagick x11-utils desktop-file-utils appstream fonts-dejavu-core \
               python3 openbox dbus at-spi2-core python3-pyatspi ;;
    # The 32-bit Windows build (scripts/windows.sh), and Wine to test it (i386 must be enabled).
    windows) echo cmake ninja-build g++-mingw-w64-i686 googletest ;;
    windows-test) echo cmake ninja-build g++-mingw-w64-i686 googletest wine wine32:i386 fonts-wine \
                       xvfb xauth xfonts-base xdotool imagemagick python3 ;;
  esac
}

velmora_install_deps() {
  local wanted missing=()
  read -ra wanted <<<"$(velmora_packages "$1")"
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "This system has no Debian package manager. Please install: ${wanted[*]}" >&2
    echo "(or their equivalents), then run this command again." >&2
    command -v cmake >/dev/null && command -v qmake6 >/dev/null && return 0
    return 1
  fi
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
