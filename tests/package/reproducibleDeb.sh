#!/usr/bin/env bash
# The same sources give the same Debian packages wherever they are built: builds them once more
# from a copy of this tree in another folder and compares them byte for byte with packages/.
# Usage: tests/package/reproducibleDeb.sh VERSION   (after scripts/package.sh deb)
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
version=$1
arch=$(dpkg --print-architecture)
# The copy has no history to date itself from: it gets the date this tree's packages got.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

copy=$(mktemp -d "${TMPDIR:-/tmp}/velmora-reproducible.XXXXXX")
trap 'rm -rf "$copy"' EXIT
tests/package/copySources.sh "$copy"
(cd "$copy" && scripts/package.sh deb >"$copy/package.log" 2>&1) || { cat "$copy/package.log"; exit 1; }

different=0
for name in "velmora-tag_${version}_$arch.deb" "velmora_${version}_$arch.deb"; do
  if cmp -s "packages/$name" "$copy/packages/$name"; then
    echo "reproducible: $name"
  else
    different=1
    echo "NOT reproducible: $name differs when built in $copy:"
    diff <(dpkg-deb -c "packages/$name") <(dpkg-deb -c "$copy/packages/$name") || true
  fi
done
exit $different
