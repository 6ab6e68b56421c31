#!/usr/bin/env bash
# Sources the bash completion as bash-completion would and asks it what a user's Tab would offer.
# Usage: completion.sh COMPLETION_FILE FOLDER_OF_VELMORA_TAG
set -uo pipefail
helpers=/usr/share/bash-completion/bash_completion
if [[ ! -r $helpers ]]; then
  echo "bash-completion is not installed ($helpers): skipped" >&2
  exit 77
fi
source "$helpers"
source "$1"
PATH="$2:$PATH"
failed=0

# complete LINE: what Tab offers at the end of LINE. Words split as bash splits them, "=" apart.
complete_line() {
  COMP_LINE=$1
  COMP_POINT=${#COMP_LINE}
  COMP_WORDS=()
  local word
  for word in $1; do
    while [[ $word == *=* ]]; do
      COMP_WORDS+=("${word%%=*}" "=")
      word=${word#*=}
    done
    COMP_WORDS+=("$word")
  done
  [[ $1 == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _velmora_tag velmora-tag "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  echo "${COMPREPLY[*]}"
}

expect() {
  local wanted=$1 got
  got=$(complete_line "$2")
  if [[ $got != "$wanted" ]]; then
    echo "completing '$2': expected '$wanted', got '$got'" >&2
    failed=1
  fi
}

# Names are shown whole: with -o filenames bash would take Action/Adventure for a path, show
# "Adventure" for it and mark a folder named Action.
if [[ $(complete -p velmora-tag) == *filenames* ]]; then
  echo "the completion marks every word as a file name: $(complete -p velmora-tag)" >&2
  failed=1
fi

cd "$(mktemp -d)"
# A folder named like a genre, and a file, must not leak into the lists.
mkdir Action
touch 'Brazil (1985).avi'
all_genres=$(velmora-tag genres | awk '{print $2}' | tr '\n' ' ')

expect 'import' 'velmora-tag im'
expect 'show set remove import rename genres ratings help --help --version' 'velmora-tag '
expect 'help' 'velmora-tag he'
expect 'remove rename ratings' 'velmora-tag help r'
expect '' 'velmora-tag help set '
expect 'remove rename ratings' 'velmora-tag r'
expect '--json --jobs' 'velmora-tag show --j'
expect '--jobs --dry-run --follow --quiet --code-page --files0-from --help --version' 'velmora-tag rename --'
expect '--code-page' 'velmora-tag import --c'
expect '1250 1251 1252 1253 1254 1255 1256 1257 1258' 'velmora-tag show --code-page 125'
expect '--from-name' 'velmora-tag set --fr'
expect 'Documentary Drama' 'velmora-tag set --genre D'
expect "${all_genres% }" 'velmora-tag set --genre '
expect 'Action Action/Adventure' 'velmora-tag set -g Act'
expect 'Drama' 'velmora-tag set --genre=Dr'
expect 'PG PG-13' 'velmora-tag set --rating P'
expect 'PG PG-13' 'velmora-tag set --rating=P'
expect '{movie}' "velmora-tag set --from-name {m"
expect '{year}' "velmora-tag rename {y"
expect '' 'velmora-tag set --movie '
expect '' 'velmora-tag set -m '
expect '' 'velmora-tag set --lock-wait '
expect 'Brazil (1985).avi' 'velmora-tag import B'
expect 'Brazil (1985).avi' 'velmora-tag set --files0-from B'
expect 'Brazil (1985).avi' 'velmora-tag show --files0-from=B'
expect 'Action' 'velmora-tag show Ac'
# After "--" every word is a file, options included.
expect '' 'velmora-tag set -m x -- --dr'
touch -- '-x.avi'
expect '-x.avi' 'velmora-tag show -- -x'
exit $failed
