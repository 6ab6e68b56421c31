#!/usr/bin/env bash
# Copies this tree's sources into FOLDER as the tree holds them now: what is checked in and what is
# new, nothing that a build made. Usage: tests/package/copySources.sh FOLDER
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
mkdir -p -- "$1"
# A checked-in file deleted in the tree is left out, as the tree holds it.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    if [[ -e $file || -L $file ]]; then printf '%s\0' "$file"; fi
  done |
  tar --null --no-recursion -T - -cf - | tar -xf - -C "$1"
