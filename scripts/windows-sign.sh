#!/usr/bin/env bash
# Signs Windows programs in place with Authenticode: windows-sign.sh FILE...
# With VELMORA_SIGN_PKCS12 (a .p12/.pfx file) and VELMORA_SIGN_PASSWORD_FILE set, each FILE is
# signed with that certificate (SHA-256), with an RFC 3161 timestamp from
# VELMORA_SIGN_TIMESTAMP_URL when that is set; with neither set, the files stay unsigned.
# windows-sign.sh --check says which it will be, and fails when only one of the two is set.
# osslsigncode reads the password from its file itself: it is never on a command line.
set -euo pipefail

check() {
  if [[ -z ${VELMORA_SIGN_PKCS12:-} && -z ${VELMORA_SIGN_PASSWORD_FILE:-} ]]; then
    return 1
  fi
  local variable
  for variable in VELMORA_SIGN_PKCS12 VELMORA_SIGN_PASSWORD_FILE; do
    if [[ -z ${!variable:-} || ! -r ${!variable} ]]; then
      echo "windows-sign.sh: $variable names no readable file; set both it and the other to sign, or neither" >&2
      exit 2
    fi
  done
}

sign() {
  local file=$1 folder
  local args=(sign -pkcs12 "$VELMORA_SIGN_PKCS12" -readpass "$VELMORA_SIGN_PASSWORD_FILE" -h sha256 -n Velmora)
  if [[ -n ${VELMORA_SIGN_TIMESTAMP_URL:-} ]]; then args+=(-ts "$VELMORA_SIGN_TIMESTAMP_URL"); fi
  # osslsigncode writes a new file; it replaces the old one only once it is whole.
  folder=$(mktemp -d "$(dirname -- "$file")/.sign.XXXXXX")
  if ! osslsigncode "${args[@]}" -in "$file" -out "$folder/signed" >"$folder/log" 2>&1; then
    cat "$folder/log" >&2
    rm -rf -- "$folder"
    echo "windows-sign.sh: could not sign $file" >&2
    exit 1
  fi
  chmod --reference="$file" "$folder/signed"
  mv -- "$folder/signed" "$file"
  rm -rf -- "$folder"
}

if [[ ${1:-} == --check ]]; then
  if ! check; then
    echo "Unsigned: VELMORA_SIGN_PKCS12 and VELMORA_SIGN_PASSWORD_FILE are not set, so Windows will name no publisher"
  elif [[ -n ${VELMORA_SIGN_TIMESTAMP_URL:-} ]]; then
    echo "Signing with $VELMORA_SIGN_PKCS12, timestamped by $VELMORA_SIGN_TIMESTAMP_URL"
  else
    echo "Signing with $VELMORA_SIGN_PKCS12, without a timestamp (VELMORA_SIGN_TIMESTAMP_URL is not set)"
  fi
  exit 0
fi
check || exit 0
for file in "$@"; do sign "$file"; done
