#!/usr/bin/env bash
# Makes the Debian package from a build tree into OUT_DIR, unpacks it into a
# scratch root and checks the installed copy there. The package must depend
# on the Qt and libgcrypt runtime packages, name what Qt loads at run time
# (the X11 platform plugin in libqt6gui6, the D-Bus library), recommend the
# SVG image plug-in, and carry no maintainer scripts.
#   tests/install/check_package.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$out" >"$scratch/cpack.log" 2>&1) \
  || { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(ls "$out"/quillmere_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6dbus6 libqt6network6 libqt6multimedia6 libgcrypt20; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
grep -q libqt6svg6 <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the package does not recommend libqt6svg6"
dpkg-deb -e "$deb" "$scratch/control"
for script in preinst postinst prerm postrm; do
  [ ! -e "$scratch/control/$script" ] || fail "the package has a $script: $(cat "$scratch/control/$script")"
done
# Stripped programs and modules, without the compiler's .comment section.
dpkg-deb -x "$deb" "$scratch/root"
for binary in usr/bin/quillmere usr/bin/quillmere-tool usr/lib/quillmere/quillmere-sound.so usr/lib/quillmere/quillmere-net.so; do
  sections=$(LC_ALL=C readelf -S -W "$scratch/root/$binary")
  ! grep -q ' \.symtab ' <<<"$sections" || fail "$binary is not stripped"
  ! grep -q ' \.comment ' <<<"$sections" || fail "$binary has a .comment section"
done
"$here/check_installed.sh" "$scratch/root/usr"
echo "package $(basename "$deb"): complete"
