#!/usr/bin/env bash
# The help, the manual page and the README name the same options, with the same short forms: the
# help is printed from the parser's own table, so the other two are checked against it.
# Usage: docs.sh FOLDER_OF_VELMORA_TAG MAN_PAGE_SOURCE README
set -uo pipefail
PATH="$1:$PATH"
man=$2
readme=$3
failed=0

# "-m, --movie" or "--json", one a line, from every command's Options section.
options=$(for command in show set remove import rename genres ratings; do
  velmora-tag "$command" --help | awk '/^Options:/ { on = 1; next } /^$/ { on = 0 } on' |
    grep -oE -- '^ +(-[A-Za-z], )?--[a-z][-a-z0-9]*'
done | sed 's/^ *//' | sort -u)
[[ -n $options ]] || { echo "no options found in the help" >&2; exit 1; }

while read -r option; do
  grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" "$man" || { echo "the man page lacks $option" >&2; failed=1; }
  grep -qF -- "$option" "$readme" || { echo "the README lacks $option" >&2; failed=1; }
done <<<"$options"

# Every option the man page gives an entry is one the help knows, under the same short form.
while read -r entry; do
  grep -qxF -- "$entry" <<<"$options" || { echo "the man page describes $entry, unknown to --help" >&2; failed=1; }
done < <(awk 'entry { print } { entry = /^\.TP/ }' "$man" | grep -oE '^\.B[IR]? "?(\\-[A-Za-z], )?\\-\\-[a-z0-9\\-]*[a-z]' |
  sed -E 's/^\.B[IR]? "?//; s/\\-/-/g')
# The page renders without a warning in the C locale, where a terminal shows only ASCII, and in UTF-8.
for locale in C C.UTF-8; do
  warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null)
  [[ -z $warnings ]] || { echo "man --warnings in the $locale locale: $warnings" >&2; failed=1; }
done
grep -q '^\.SH ENVIRONMENT' "$man" || { echo "the man page has no ENVIRONMENT section" >&2; failed=1; }
exit $failed
