#!/usr/bin/env bash
# Checks an installed copy of Quillmere under PREFIX: the programs, the
# modules, the desktop entry, the theme icons, the AppStream metadata, the
# manual pages, the shipped language file and the package's documents are
# there and valid, every file has the mode it should, and the installed
# program starts from its place and keeps its notes in the per-user data
# folder, not beside itself.
#   tests/install/check_installed.sh PREFIX
set -euo pipefail
prefix=$1
here=$(cd "$(dirname "$0")" && pwd)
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
  man=$prefix/share/man/man1/$page.1.gz
  [ -f "$man" ] || fail "man page $page missing"
  # Compressed the reproducible way: no name, no time in the gzip header.
  [ "$(od -An -tx1 -j4 -N4 "$man" | tr -d ' \n')" = 00000000 ] || fail "man page $page holds a time stamp"
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
  fi
done

# The shipped language file, the same bytes as in the sources.
languages=$prefix/share/quillmere/Languages
[ -s "$languages/Deutsch.qmt" ] || fail "shipped language file Deutsch.qmt missing"
cmp -s "$languages/Deutsch.qmt" "$here/../../data/languages/Deutsch.qmt" || fail "Deutsch.qmt differs from data/languages"
# The package's documents: a machine-readable copyright file and the
# compressed changelog.
doc=$prefix/share/doc/quillmere
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "copyright file missing or not machine-readable"
gzip -t "$doc/changelog.gz" || fail "changelog.gz missing or damaged"
zcat "$doc/changelog.gz" | head -n 1 | grep -q '^quillmere (' || fail "changelog.gz is no Debian changelog"

# Every file is readable by all and written by its owner only: programs
# 0755, everything else 0644 (the modules too: Debian's CMake installs
# shared objects without the execute bits, as its policy asks), folders 0755.
while IFS= read -r entry; do
  mode=${entry%% *}
  path=${entry#* }
  case "$path" in
    bin/*) want=755 ;;
    *) want=644 ;;
  esac
  [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
done < <(cd "$prefix" && find . -type f -printf '%m %P\n')
bad_dirs=$(cd "$prefix" && find . -type d ! -perm 755 -printf '%m %P\n')
[ -z "$bad_dirs" ] || fail "folders not 0755: $bad_dirs"
[ -z "$(cd "$prefix" && find . ! -type f ! -type d ! -type l)" ] || fail "something installed that is neither file, folder nor link"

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
