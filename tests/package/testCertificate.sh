#!/usr/bin/env bash
# Makes a throwaway code-signing certificate for the signing tests: testCertificate.sh FOLDER
# leaves FOLDER/certificate.pem (to verify with), FOLDER/certificate.p12 and FOLDER/password
# (to sign with), the password random and readable by this user alone.
set -euo pipefail
folder=$1
rm -rf -- "$folder"
mkdir -p -- "$folder"
cd -- "$folder"
umask 077
openssl rand -hex 24 >password
openssl req -x509 -newkey rsa:2048 -noenc -keyout key.pem -out certificate.pem -days 2 \
  -subj "/CN=Velmora test signing" -addext extendedKeyUsage=codeSigning 2>/dev/null
openssl pkcs12 -export -inkey key.pem -in certificate.pem -out certificate.p12 -passout file:password
rm key.pem
