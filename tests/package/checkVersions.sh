#!/usr/bin/env bash
# Every place that shows the version shows the project's: checkVersions.sh SOURCE_DIR BUILD_DIR
# The version is read from project() here, not taken from CMake, so a wrong flow shows up.
set -uo pipefail
source_dir=$1 build=$2
version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
IFS=. read -r major minor patch tweak <<<"$version"
commas="$major,$minor,$patch,${tweak:-0}"
# Dotted in the string values too, as Windows' own programs show them.
text="$major.$minor.$patch.${tweak:-0}"
status=0

expect() {  # expect WHAT FILE PATTERN: the file must hold a line matching the fixed pattern
  if ! grep -qF -- "$3" "$2" 2>/dev/null; then
    echo "$1 ($2) does not carry $3"
    status=1
  fi
}

[[ -n $version ]] || { echo "no version in project()"; exit 1; }
out=$("$build/cli/velmora-tag" --version)
[[ $out == "velmora-tag $version" ]] || { echo "velmora-tag --version says '$out'"; status=1; }
for rc in version.rc velmora-tag.rc; do
  expect "version block" "$build/res/$rc" "FILEVERSION $commas"
  expect "version block" "$build/res/$rc" "PRODUCTVERSION $commas"
  expect "version block" "$build/res/$rc" "\"FileVersion\", \"$text\\0\""
  expect "version block" "$build/res/$rc" "\"ProductVersion\", \"$text\\0\""
done
for manifest in velmora velmora-tag; do
  expect "Windows manifest" "$build/res/windows/$manifest.manifest" "version=\"$text\""
done
expect "metainfo" "$build/res/org.velmora.Velmora.metainfo.xml" "<release version=\"$version\""
for page in velmora.1 velmora-tag.1; do
  expect "man page" "$build/man/$page" "\"Velmora $version\""
done
expect "CPack" "$build/CPackConfig.cmake" "set(CPACK_PACKAGE_VERSION \"$version\")"
expect "About box" "$source_dir/res/velmora.rc" "\"Velmora Version $major.$minor\""
# No second copy of the number in the sources that the build makes these files from.
if grep -rnF -e "$version" -e "$commas" -e "$text" "$source_dir"/{res,man,packaging,cli} 2>/dev/null; then
  echo "the version is written out above instead of coming from project()"
  status=1
fi
exit "$status"
