#!/usr/bin/env bash
# Makes the Debian package from a build tree, unpacks it into a scratch root
# and checks the installed copy there; the package must depend on the Qt and
# libgcrypt runtime packages.
#   tests/install/check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1) \
  || { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(ls "$scratch"/out/quillmere_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6network6 libqt6multimedia6 libgcrypt20; do
  grep -q "$lib" <<<"$depends" || { echo "FAIL: the package does not depend on $lib: $depends" >&2; exit 1; }
done
dpkg-deb -x "$deb" "$scratch/root"
"$here/check_installed.sh" "$scratch/root/usr"
echo "package $(basename "$deb"): complete"
