#!/usr/bin/env bash
# Checks an installed copy of Quillmere under PREFIX: the programs, the sound
# module, the desktop entry, the theme icons, the AppStream metadata and the
# manual pages are there and valid, and the installed program starts from its
# place and keeps its notes in the per-user data folder, not beside itself.
#   tests/install/check_installed.sh PREFIX
set -euo pipefail
prefix=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

for f in bin/quillmere bin/quillmere-tool; do
  [ -x "$prefix/$f" ] || fail "$f missing or not executable"
done
# The sound player, loaded when a reminder first plays a sound.
[ -f "$prefix/lib/quillmere/quillmere-sound.so" ] || fail "lib/quillmere/quillmere-sound.so missing"
# The update check's download, loaded when a check first runs.
[ -f "$prefix/lib/quillmere/quillmere-net.so" ] || fail "lib/quillmere/quillmere-net.so missing"
desktop=$prefix/share/applications/org.quillmere.Quillmere.desktop
[ -f "$desktop" ] || fail "desktop entry missing"
desktop-file-validate "$desktop" || fail "desktop entry invalid"
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/quillmere.png
  [ -s "$png" ] || fail "icon ${size}x${size} missing"
  # A real picture of that size, not an empty file.
  head -c 24 "$png" | od -An -tx1 | tr -d ' \n' | grep -q "^89504e470d0a1a0a" || fail "icon $size is no PNG"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/quillmere.svg" || fail "SVG icon missing"
metainfo=$prefix/share/metainfo/org.quillmere.Quillmere.metainfo.xml
[ -f "$metainfo" ] || fail "AppStream metadata missing"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >/dev/null || fail "AppStream metadata invalid"
fi
for page in quillmere quillmere-tool; do
  man=$prefix/share/man/man1/$page.1
  [ -f "$man" ] || fail "man page $page missing"
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
  fi
done

# The installed tool answers.
"$prefix/bin/quillmere-tool" --version >/dev/null || fail "quillmere-tool --version"

# The installed program starts and ends on SIGTERM; its notes go to the
# per-user data folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
before=$(ls -A "$prefix/bin")
env -u QUILLMERE_HOME HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  XDG_RUNTIME_DIR= QT_QPA_PLATFORM=offscreen "$prefix/bin/quillmere" &
pid=$!
for _ in $(seq 100); do
  [ -f "$scratch/data/Quillmere/Notes/Tabs.ini" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" || fail "the installed program did not end cleanly"
[ -f "$scratch/data/Quillmere/Notes/Tabs.ini" ] || fail "no notes in the per-user data folder"
[ -f "$scratch/data/Quillmere/Settings.ini" ] || fail "no settings in the per-user data folder"
[ "$(ls -A "$prefix/bin")" = "$before" ] || fail "the program wrote beside its executable"
echo "installed copy under $prefix: complete"
