#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that a desktop finds everything it needs:
# both programs, the desktop entry, the metainfo, the icon in every size, the man pages and the
# shell completion, and nothing that only a Debian package may carry; and that the metainfo names
# the entry, and a screenshot the sources hold where it names one.
set -euo pipefail
source_dir=$1 build_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

expected=(
  bin/velmora
  bin/velmora-tag
  share/applications/org.velmora.Velmora.desktop
  share/metainfo/org.velmora.Velmora.metainfo.xml
  share/icons/hicolor/16x16/apps/velmora.png
  share/icons/hicolor/32x32/apps/velmora.png
  share/icons/hicolor/48x48/apps/velmora.png
  share/icons/hicolor/256x256/apps/velmora.png
  share/icons/hicolor/scalable/apps/velmora.svg
  share/man/man1/velmora.1.gz
  share/man/man1/velmora-tag.1.gz
  share/bash-completion/completions/velmora-tag
  share/zsh/vendor-completions/_velmora-tag
  share/fish/vendor_completions.d/velmora-tag.fish
)
status=0
for path in "${expected[@]}"; do
  [[ -e $prefix/$path ]] || { echo "missing after install: $path"; status=1; }
done
# Debian's changelog and copyright formats belong in the .deb alone.
for doc in "$prefix"/share/doc/*/changelog.gz "$prefix"/share/doc/*/copyright; do
  [[ -e $doc ]] && { echo "a plain install holds a Debian package's file: ${doc#"$prefix"/}"; status=1; }
done
for program in velmora velmora-tag; do
  [[ -x $prefix/bin/$program ]] || { echo "not executable: bin/$program"; status=1; }
done
entry=$prefix/share/applications/org.velmora.Velmora.desktop
metainfo=$prefix/share/metainfo/org.velmora.Velmora.metainfo.xml
[[ -f $entry && -f $metainfo ]] || exit 1
# The entry must name what was installed, or the launcher shows a broken item.
grep -qx 'Exec=velmora %f' "$entry" || { echo "Exec is not velmora %f"; status=1; }
# "Open with" lists the editor for movie files only when the entry names their types.
grep -q '^MimeType=.*video/x-msvideo;' "$entry" || { echo "no video MimeType"; status=1; }
grep -qx 'Icon=velmora' "$entry" || { echo "Icon is not velmora"; status=1; }
# Without it the launcher's busy cursor never learns that the window is up.
grep -qx 'StartupNotify=true' "$entry" || { echo "no StartupNotify=true"; status=1; }
# Software centres join the two by the entry's file name, which must be the component's id.
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  { echo "the metainfo does not launch $id.desktop"; status=1; }
[[ $(basename "$entry") == "$id.desktop" ]] || { echo "the entry is not named after the id $id"; status=1; }
# A screenshot's address is a file of the sources as the home page serves them: it must be there.
shot=$(sed -n 's:.*<image>.*/\(screenshots/[^/]*\)</image>.*:\1:p' "$metainfo")
if grep -q '<image>' "$metainfo" && [[ ! -f $source_dir/res/${shot:-none} ]]; then
  echo "the metainfo's screenshot ${shot:-(none)} is not in the sources"
  status=1
fi
exit "$status"
