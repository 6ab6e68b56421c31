#!/usr/bin/env bash
# The README's two commands on a system that has nothing yet: bootstraps a minimal Debian
# (debootstrap's minbase, from the mirror this machine's apt is set up with), adds an ordinary
# user who may use sudo, clones this checkout's committed HEAD into that user's home and runs the
# steps given, each from a fresh clone:
#   user-run    ./run as the user, until the editor's window is mapped on a private X server;
#               then Esc closes it
#   user-test   ./test as the user
#   root-run    ./run as root, from a clone in /root
#   root-test   ./test as root
#   broken-run  first a configure that fails and a build folder without its generator file, then
#               ./run as the user, which must recover from both on its own
# Usage: scripts/clean-room.sh bookworm|trixie [STEP...]   (default: user-run user-test root-run root-test)
# Needs root (debootstrap, chroot, mounts). Prints each step's time and ends with one line:
# "clean room SUITE: N passed, N failed". VELMORA_SKIP_WINDOWS is handed on to ./test.
# The bootstrapped system lives in a scratch folder for this run only and is removed at the end.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
source "$here/deps.sh"

suite=${1:-}
shift || true
steps=("$@")
((${#steps[@]})) || steps=(user-run user-test root-run root-test)
case $suite in
  bookworm | trixie) ;;
  *) echo "usage: scripts/clean-room.sh bookworm|trixie [user-run|user-test|root-run|root-test|broken-run...]" >&2; exit 2 ;;
esac
if [[ $(id -u) -ne 0 ]]; then
  echo "clean-room.sh needs root: it bootstraps a system and runs it in a chroot." >&2
  exit 1
fi

user=newcomer
src=$(git -C "$here/.." rev-parse --show-toplevel)
# The bootstrap is counted by the outer process and handed on to the one in the chroot.
passed=${VELMORA_CLEAN_ROOM_PASSED:-0}
failed=0

# The mirror that apt on this machine fetches Debian from, and its security mirror: deb822
# .sources files and one-line .list files alike. Nothing is assumed beyond what apt is told.
apt_entries() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+\([^[:space:]]\+\).*/\2 \3/p' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    awk 'function flush() { if (types ~ /(^| )deb( |$)/) { n = split(suites, s, " "); for (i = 1; i <= n; i++) print uri, s[i] } types = uri = suites = "" }
         /^[[:space:]]*$/ { flush(); next }
         tolower($1) == "types:" { $1 = ""; types = $0 }
         tolower($1) == "uris:" { uri = $2 }
         tolower($1) == "suites:" { $1 = ""; suites = $0 }
         END { flush() }' "$file"
  done
}

host_codename() {
  sed -n 's/^VERSION_CODENAME=//p' /etc/os-release
}

mirror_for() {
  local wanted=$1 uri entry_suite
  while read -r uri entry_suite; do
    [[ $entry_suite == "$wanted" ]] && { echo "${uri%/}"; return 0; }
  done < <(apt_entries)
  return 1
}

now() { date +%s; }

# Runs one step and says how long it took and how it ended.
step() {
  local name=$1 start status=0
  shift
  echo "=== clean room $suite: $name"
  start=$(now)
  "$@" || status=$?
  local took=$(($(now) - start))
  if ((status == 0)); then
    passed=$((passed + 1))
    printf '=== clean room %s: %s passed in %dm%02ds\n' "$suite" "$name" $((took / 60)) $((took % 60))
  else
    failed=$((failed + 1))
    printf '=== clean room %s: %s FAILED (status %d) after %dm%02ds\n' "$suite" "$name" "$status" $((took / 60)) $((took % 60))
  fi
  return 0
}

bootstrap() {
  local codename mirror security
  codename=$(host_codename)
  mirror=$(mirror_for "$codename") || { echo "apt on this machine names no mirror for $codename" >&2; return 1; }
  echo "mirror: $mirror"
  debootstrap --variant=minbase --include=sudo,git "$suite" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 20 "$root.debootstrap.log" >&2; return 1; }
  rm -f "$root/etc/apt/sources.list"
  {
    printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" "$suite" "$suite"
    if security=$(mirror_for "$codename-security"); then
      printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$security" "$suite"
    fi
  } >"$root/etc/apt/sources.list.d/debian.sources"
  cp /etc/resolv.conf /etc/hosts "$root/etc/"
  chroot "$root" useradd --create-home --shell /bin/bash "$user"
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
  chmod 0440 "$root/etc/sudoers.d/$user"
  git -C "$src" bundle create "$root/tmp/velmora.bundle" HEAD "$(git -C "$src" symbolic-ref -q --short HEAD || echo HEAD)" 2>/dev/null
  chmod 0644 "$root/tmp/velmora.bundle"
}

# Mounts live in this process's own mount namespace (see the end), so they go when it does.
mount_system() {
  mount -t proc proc "$root/proc"
  mount -t sysfs sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs shm "$root/dev/shm"
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
}

# as USER|root COMMAND: a login-like environment with nothing of this machine's own. The system
# becomes the root of a mount namespace of its own (pivot_root) rather than a chroot, in which the
# kernel would refuse the namespaces that tests make as any user may on a real system.
as() {
  local who=$1 home=/root identity=()
  shift
  [[ $who == root ]] || { home=/home/$who; identity=(--userspec="$who:$who"); }
  unshare --mount --fork -- /bin/sh -c 'mount --rbind "$0" "$0" && cd "$0" && pivot_root . mnt &&
    umount -l /mnt && exec "$@"' "$root" \
    chroot "${identity[@]}" / env -i HOME="$home" USER="$who" LOGNAME="$who" SHELL=/bin/bash \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DISPLAY=":$display" CI="${CI:-}" \
    VELMORA_SKIP_WINDOWS="${VELMORA_SKIP_WINDOWS:-0}" bash -c "cd && $*"
}

fresh_clone() {
  as "$1" "rm -rf velmora && git -c advice.detachedHead=false clone -q /tmp/velmora.bundle velmora"
}

start_display() {
  display=90
  while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  local tries=0
  until DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; do
    ((++tries < 100)) || { echo "Xvfb did not start" >&2; return 1; }
    sleep 0.1
  done
}

# ./run until the editor's window is mapped, then Esc, which ends the program.
run_until_mapped() {
  local who=$1 log window="" deadline
  log=$(mktemp)
  as "$who" "cd velmora && ./run" >"$log" 2>&1 &
  local run=$!
  deadline=$(($(now) + 3600))
  while [[ -z $window ]]; do
    if ! kill -0 "$run" 2>/dev/null; then
      tail -n 40 "$log" >&2
      echo "./run ended before its window was mapped" >&2
      rm -f "$log"
      return 1
    fi
    (($(now) < deadline)) || { echo "no window after an hour" >&2; kill "$run"; return 1; }
    sleep 1
    window=$(DISPLAY=":$display" xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -n 1) || true
  done
  echo "the editor's window is mapped (X window $window)"
  DISPLAY=":$display" xdotool windowfocus --sync "$window" key Escape
  local waited=0
  while kill -0 "$run" 2>/dev/null && ((waited++ < 30)); do sleep 1; done
  if kill -0 "$run" 2>/dev/null; then
    echo "the editor did not end on Esc" >&2
    kill "$run"
    rm -f "$log"
    return 1
  fi
  wait "$run" || { tail -n 20 "$log" >&2; rm -f "$log"; return 1; }
  rm -f "$log"
}

run_step() {
  local who=$1
  fresh_clone "$who" && run_until_mapped "$who"
}

test_step() {
  local who=$1
  fresh_clone "$who" && as "$who" "cd velmora && ./test"
}

# A configure that failed (a compiler that is not there), then a tree whose build.ninja is gone:
# ./run must recover from each without anyone deleting its build folder.
broken_run_step() {
  fresh_clone "$user" || return 1
  if as "$user" "cd velmora && cmake --preset run -DCMAKE_CXX_COMPILER=/nonexistent/c++" >/dev/null 2>&1; then
    echo "the broken configure did not fail" >&2
    return 1
  fi
  run_until_mapped "$user" || return 1
  as "$user" "rm velmora/build-run/build.ninja" && run_until_mapped "$user"
}

inside() {
  mount_system
  start_display
  local name
  for name in "${steps[@]}"; do
    case $name in
      user-run) step "./run as $user" run_step "$user" ;;
      user-test) step "./test as $user" test_step "$user" ;;
      root-run) step "./run as root" run_step root ;;
      root-test) step "./test as root" test_step root ;;
      broken-run) step "./run after a failed configure and a lost build.ninja" broken_run_step ;;
      *) echo "unknown step: $name" >&2; failed=$((failed + 1)) ;;
    esac
  done
  kill "$xvfb" 2>/dev/null || true
  echo "clean room $suite: $passed passed, $failed failed"
  ((failed == 0))
}

if [[ ${VELMORA_CLEAN_ROOM_ROOT:-} ]]; then
  root=$VELMORA_CLEAN_ROOM_ROOT
  inside
  exit
fi

velmora_install_deps clean-room
root=$(mktemp -d "/var/tmp/velmora-clean-room-$suite.XXXXXX")
# The system's / as anyone sees it, not mktemp's private folder.
chmod 0755 "$root"
# Only this run's own folder is ever removed, and never across a mount.
trap 'rm -rf --one-file-system "$root" "$root.debootstrap.log"' EXIT
step "bootstrap a minimal Debian $suite" bootstrap
if ((failed)); then
  echo "clean room $suite: $passed passed, $failed failed"
  exit 1
fi
VELMORA_CLEAN_ROOM_ROOT=$root VELMORA_CLEAN_ROOM_PASSED=$passed unshare --mount --propagation private "$0" "$suite" "${steps[@]}"
