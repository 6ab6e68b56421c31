#!/usr/bin/env bash
# Loads the fish completion into fish and asks fish itself (complete -C) what Tab would offer.
# Usage: completion-fish.sh COMPLETION_FILE FOLDER_OF_VELMORA_TAG
set -uo pipefail
command -v fish >/dev/null || { echo "fish is not installed: skipped" >&2; exit 77; }
completion=$(readlink -f "$1")
PATH="$(readlink -f "$2"):$PATH"
failed=0

expect() {
  local got
  # fish offers its candidates sorted, one a line, each maybe with a tab and a description.
  got=$(fish -c 'source $argv[1]; complete -C $argv[2]' "$completion" "$2" 2>/dev/null | cut -f1 | paste -sd '|')
  if [[ $got != "$1" ]]; then
    echo "completing '$2': expected '$1', got '$got'" >&2
    failed=1
  fi
}

cd "$(mktemp -d)"
mkdir Action
touch 'Brazil (1985).avi' -- -x.avi

expect 'genres|help|import|ratings|remove|rename|set|show|--help|--version' 'velmora-tag '
expect 'import' 'velmora-tag im'
expect 'ratings|remove|rename' 'velmora-tag help r'
expect '' 'velmora-tag help set '
expect '--jobs|--json' 'velmora-tag show --j'
expect '--code-page|--dry-run|--files0-from|--follow|--help|--jobs|--quiet|--version' 'velmora-tag rename --'
expect 'Documentary|Drama' 'velmora-tag set --genre D'
expect 'Action|Action/Adventure' 'velmora-tag set -g Act'
expect '--genre=Drama' 'velmora-tag set --genre=Dr'
expect '{year}' 'velmora-tag rename {y'
expect '' 'velmora-tag set --movie '
expect 'Brazil (1985).avi' 'velmora-tag import B'
expect '--files0-from=Brazil (1985).avi' 'velmora-tag show --files0-from=B'
expect 'Action/' 'velmora-tag show Ac'
expect '-x.avi' 'velmora-tag show -- -x'
exit $failed
