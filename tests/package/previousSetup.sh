#!/usr/bin/env bash
# Builds the setup program of the release before this one, for the upgrade tests, and prints its
# path: previousSetup.sh FOLDER. The release is VELMORA_PREVIOUS_RELEASE when set, else the newest
# tag, else the commit before our own setup script came in. Only the two programs and the setup
# are built, once per commit: a setup already in FOLDER for it is used again.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
folder=$(realpath -m -- "$1")
release=${VELMORA_PREVIOUS_RELEASE:-$(git describe --tags --abbrev=0 2>/dev/null ||
  echo "$(git log --diff-filter=A --format=%H -- packaging/NSIS.template.in | tail -1)^")}
commit=$(git rev-parse --verify "$release^{commit}")
tree=$folder/$commit
setup=$(ls "$tree"/packages/*-setup.exe 2>/dev/null | head -1 || true)
if [[ -z $setup ]]; then
  rm -rf -- "$folder"
  mkdir -p -- "$tree/source"
  git archive "$commit" | tar -x -C "$tree/source"
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S "$tree/source" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$tree/source/cmake/toolchain-mingw32.cmake" \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >"$tree/configure.log"
  cmake --build "$tree/build" -j "$jobs" >"$tree/build.log"
  (cd "$tree/build" && env -u VELMORA_SIGN_PKCS12 -u VELMORA_SIGN_PASSWORD_FILE cpack -G NSIS -B "$tree/packages") \
    >"$tree/package.log"
  setup=$(ls "$tree"/packages/*-setup.exe | head -1)
fi
echo "$setup"
