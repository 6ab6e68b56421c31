#!/usr/bin/env zsh
# Autoloads the zsh completion from its folder as compinit does and asks it what a user's Tab
# would offer. The completion system's own builtins only run inside a completion widget, so
# stand-ins take their place: compadd keeps the candidates that start with what is typed, as the
# real one offers them, compset moves "--option=" out of the way, _files lists matching names.
# Usage: completion.zsh COMPLETION_FOLDER FOLDER_OF_VELMORA_TAG
emulate -L zsh
fpath=(${1:A} $fpath)
path=(${2:A} $path)
integer failed=0
typeset -ga offered

compadd() {
  while [[ $1 == -* && $1 != -- ]]; do shift; done
  [[ $1 == -- ]] && shift
  local candidate
  for candidate in "$@"; do
    [[ $candidate == ${PREFIX}* ]] && offered+=("$IPREFIX$candidate")
  done
}
compset() {
  [[ $1 == -P && $PREFIX == *=* ]] || return 1
  IPREFIX=${PREFIX%%=*}=
  PREFIX=${PREFIX#*=}
}
_files() { offered+=(${PREFIX}*(N)) }

# complete LINE: what Tab offers at the end of LINE.
complete_line() {
  words=(${(z)1})
  [[ $1 == *' ' ]] && words+=('')
  CURRENT=${#words}
  PREFIX=${words[CURRENT]}
  IPREFIX=
  offered=()
  unfunction _velmora-tag 2>/dev/null
  autoload -Uz _velmora-tag
  _velmora-tag
  print -r -- "${(j: :)offered}"
}

expect() {
  local got=$(complete_line $2)
  if [[ $got != $1 ]]; then
    print -ru2 -- "completing '$2': expected '$1', got '$got'"
    failed=1
  fi
}

cd "$(mktemp -d)"
mkdir Action
touch 'Brazil (1985).avi' -- -x.avi
all_genres=$(velmora-tag genres | awk '{print $2}' | tr '\n' ' ')

expect 'show set remove import rename genres ratings help --help --version' 'velmora-tag '
expect 'import' 'velmora-tag im'
expect 'remove rename ratings' 'velmora-tag help r'
expect '' 'velmora-tag help set '
expect '--json --jobs' 'velmora-tag show --j'
expect '--jobs --dry-run --follow --quiet --code-page --files0-from --help --version' 'velmora-tag rename --'
expect '1250 1251 1252 1253 1254 1255 1256 1257 1258' 'velmora-tag show --code-page 125'
expect 'Documentary Drama' 'velmora-tag set --genre D'
expect "${all_genres% }" 'velmora-tag set --genre '
expect 'Action Action/Adventure' 'velmora-tag set -g Act'
expect '--genre=Drama' 'velmora-tag set --genre=Dr'
expect '--rating=PG --rating=PG-13' 'velmora-tag set --rating=P'
expect '{movie}' 'velmora-tag set --from-name {m'
expect '{year}' 'velmora-tag rename {y'
expect '' 'velmora-tag set --movie '
expect '' 'velmora-tag set --movie=x'
expect 'Brazil (1985).avi' 'velmora-tag import B'
expect 'Brazil (1985).avi' 'velmora-tag show --files0-from B'
expect 'Action' 'velmora-tag show Ac'
expect '-x.avi' 'velmora-tag show -- -x'
exit $failed
