#!/usr/bin/env bash
# appstreamcli's judgement of a metainfo, where the issues named after the file may stand as
# warnings: newer AppStream releases warn of a missing home page, which a build that was given
# none cannot name. Errors, and any other warning, fail.
# Usage: validateMetainfo.sh METAINFO [WARNING-TAG...]
set -uo pipefail
metainfo=$1
shift
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) && { echo "$report"; exit 0; }
echo "$report"
status=0
while read -r tag; do
  allowed=false
  for name in "$@"; do [[ $tag == "$name" ]] && allowed=true; done
  $allowed || { echo "not allowed: $tag"; status=1; }
done < <(sed -n 's/^[EW]: .*: \([a-z0-9-]*\)\( .*\)\?$/\1/p' <<<"$report")
# A failure that names no issue is a failure too.
grep -q '^[EW]: ' <<<"$report" || status=1
exit "$status"
