#!/usr/bin/env bash
# Draws the picture on the left of the setup's welcome and finish pages from the program icon:
# res/windows/setup-welcome.bmp, 164 x 314 as NSIS's Modern UI takes it, in the BMP form it
# reads. Needs ImageMagick; run it again after the icon changes and commit what it writes.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
convert -size 164x314 gradient:'#1d3f66'-'#0b1826' \
  \( ../velmora.ico[4] -resize 96x96 \) -gravity north -geometry +0+40 -composite \
  -type TrueColor BMP3:setup-welcome.bmp
