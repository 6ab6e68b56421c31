#!/usr/bin/env bash
# Sources the bash completion as bash-completion would and asks it what a user's Tab would offer.
# Usage: completion.sh COMPLETION_FILE FOLDER_OF_VELMORA_TAG
set -euo pipefail
source "$1"
PATH="$2:$PATH"
failed=0

# complete WORD... : the completions for the last word of the command line.
complete_line() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _velmora_tag
  echo "${COMPREPLY[*]}"
}

expect() {
  local wanted=$1
  shift
  local got
  got=$(complete_line "$@")
  if [[ $got != "$wanted" ]]; then
    echo "completing '$*': expected '$wanted', got '$got'" >&2
    failed=1
  fi
}

expect 'import' velmora-tag im
expect 'remove rename ratings' velmora-tag r
expect '--json --jobs' velmora-tag show --j
expect '--dry-run --code-page' velmora-tag rename --
expect '--code-page' velmora-tag import --c
expect '1250 1251 1252 1253 1254 1255 1256 1257 1258' velmora-tag show --code-page 125
expect '--from-name' velmora-tag set --fr
expect 'Documentary Drama' velmora-tag set --genre D
expect 'PG PG-13' velmora-tag set --rating P
expect '{movie}' velmora-tag set --from-name '{m'
expect '{year}' velmora-tag rename '{y'
expect '' velmora-tag set --movie ''
cd "$(mktemp -d)"
touch 'Brazil (1985).avi'
expect 'Brazil (1985).avi' velmora-tag import B
rm 'Brazil (1985).avi'
exit $failed
