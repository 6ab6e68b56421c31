#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that a desktop finds everything it needs:
# both programs, the desktop entry, the metainfo, the icon in every size, the man pages and the
# shell completion.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

expected=(
  bin/velmora
  bin/velmora-tag
  share/applications/velmora.desktop
  share/metainfo/org.velmora.Velmora.metainfo.xml
  share/icons/hicolor/16x16/apps/velmora.png
  share/icons/hicolor/32x32/apps/velmora.png
  share/icons/hicolor/48x48/apps/velmora.png
  share/icons/hicolor/256x256/apps/velmora.png
  share/icons/hicolor/scalable/apps/velmora.svg
  share/man/man1/velmora.1.gz
  share/man/man1/velmora-tag.1.gz
  share/bash-completion/completions/velmora-tag
)
status=0
for path in "${expected[@]}"; do
  [[ -e $prefix/$path ]] || { echo "missing after install: $path"; status=1; }
done
for program in velmora velmora-tag; do
  [[ -x $prefix/bin/$program ]] || { echo "not executable: bin/$program"; status=1; }
done
# The entry must name what was installed, or the launcher shows a broken item.
grep -qx 'Exec=velmora %f' "$prefix/share/applications/velmora.desktop" || { echo "Exec is not velmora %f"; status=1; }
# "Open with" lists the editor for movie files only when the entry names their types.
grep -q '^MimeType=.*video/x-msvideo;' "$prefix/share/applications/velmora.desktop" || { echo "no video MimeType"; status=1; }
grep -qx 'Icon=velmora' "$prefix/share/applications/velmora.desktop" || { echo "Icon is not velmora"; status=1; }
exit "$status"
