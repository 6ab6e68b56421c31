#!/usr/bin/env bash
# A build without the editor (-DVELMORA_GUI=OFF, as a server or a NAS takes it) installs the
# companion, its man page and its completions, and nothing of the editor's.
# Usage: companionAlone.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake -S "$source_dir" -B "$scratch/build" -G Ninja -DVELMORA_GUI=OFF -DVELMORA_TESTS=OFF \
  -DVELMORA_BENCH=OFF >/dev/null
cmake --build "$scratch/build" -j "$(nproc)" >/dev/null
cmake --install "$scratch/build" --prefix "$scratch/prefix" >/dev/null

expected=$'bin/velmora-tag\nshare/bash-completion/completions/velmora-tag\nshare/fish/vendor_completions.d/velmora-tag.fish\nshare/man/man1/velmora-tag.1.gz\nshare/zsh/vendor-completions/_velmora-tag'
installed=$(cd "$scratch/prefix" && find . -type f -printf '%P\n' | sort)
if [[ $installed != "$expected" ]]; then
  echo "A build without the editor installs:"
  echo "$installed"
  echo "instead of:"
  echo "$expected"
  exit 1
fi
echo "A build without the editor installs the companion, its man page and its completion alone."
