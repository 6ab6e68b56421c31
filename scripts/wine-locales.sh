#!/usr/bin/env bash
# Compiles glibc locales into a folder for Wine's tests: wine-locales.sh FOLDER NAME...
# (NAME as ru_RU, each in UTF-8). With LOCPATH=FOLDER any user can then start Wine in them,
# with no locale generated system-wide.
set -euo pipefail
folder=$1
shift
mkdir -p -- "$folder"
for name in "$@"; do
  [[ -d $folder/$name.UTF-8 ]] || localedef -i "$name" -f UTF-8 "$folder/$name.UTF-8"
done
