#!/usr/bin/env bash
# Builds the Windows setup and zip twice, from two copies of the sources in two folders, and
# compares them byte for byte: reproducibleWindows.sh FOLDER. Unsigned (a signature holds its signing
# time); SOURCE_DATE_EPOCH is the last commit's time unless it is set. The zip and the programs
# the setup packs must be the same bytes; the setup itself is only reported: makensis 3.08 packs
# the same files and script into different bytes in another folder.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
folder=$(realpath -m -- "$1")
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
unset VELMORA_SIGN_PKCS12 VELMORA_SIGN_PASSWORD_FILE
jobs=$(nproc 2>/dev/null || echo 2)
rm -rf -- "$folder"
for copy in one two; do
  tests/package/copySources.sh "$folder/$copy/source"
  cmake -S "$folder/$copy/source" -B "$folder/$copy/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$folder/$copy/source/cmake/toolchain-mingw32.cmake" \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >"$folder/$copy/configure.log"
  cmake --build "$folder/$copy/build" -j "$jobs" >"$folder/$copy/build.log"
  (cd "$folder/$copy/build" && cpack -G "NSIS;ZIP" -B "$folder/$copy/packages") >"$folder/$copy/package.log"
done
status=0
same() {  # same WHAT FILE: FILE of the first build against the second's
  if cmp -s "$folder/one/$2" "$folder/two/$2"; then
    echo "reproducible: $1"
  else
    echo "not reproducible: $1 ($(cmp "$folder/one/$2" "$folder/two/$2" | head -1))"
    return 1
  fi
}
staged=packages/_CPack_Packages/win32/NSIS/velmora-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' \
  "$folder/one/build/CMakeCache.txt")-win32-setup
same "the zip" "packages/$(basename "$folder"/one/packages/*.zip)" || status=1
for program in bin/velmora.exe bin/velmora-tag.exe; do same "the setup's $program" "$staged/$program" || status=1; done
same "the setup" "packages/$(basename "$folder"/one/packages/*-setup.exe)" || true
exit "$status"
