#!/usr/bin/env bash
# Installs a build tree into a scratch prefix as `make install` does, checks
# the installed copy, then removes it as `make uninstall` does: nothing of it
# may be left.
#   tests/install/check_prefix.sh BUILD_DIR SCRATCH_PREFIX
set -euo pipefail
build=$1
prefix=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$prefix"
manifest=$prefix.files
cmake --install "$build" --prefix "$prefix" >/dev/null
cp "$build/install_manifest.txt" "$manifest"
# The list names this prefix only (cpack writes the same file when it makes
# the package: the tests that do both never run at once).
if grep -v -e "^$prefix/" -e '^$' "$manifest" >/dev/null; then
  echo "FAIL: the install list names files outside $prefix:" >&2
  grep -v -e "^$prefix/" -e '^$' "$manifest" | head -n 5 >&2
  exit 1
fi
"$here/check_installed.sh" "$prefix"
"$here/../../scripts/uninstall.sh" "$manifest" >/dev/null
left=$(find "$prefix" -mindepth 1 ! -type d)
[ -z "$left" ] || { echo "FAIL: uninstall left files behind: $left" >&2; exit 1; }
for folder in lib/quillmere share/quillmere share/doc/quillmere; do
  [ ! -e "$prefix/$folder" ] || { echo "FAIL: uninstall left $folder behind" >&2; exit 1; }
done
rm -rf "$prefix"
echo "installed and uninstalled under $prefix: nothing left"
