#!/usr/bin/env bash
# Removes what `make install` put down (`make uninstall`):
#   scripts/uninstall.sh MANIFEST
# MANIFEST lists the installed files, one a line, as cmake --install wrote
# them. The folders of the program's own (lib/quillmere, share/quillmere,
# share/doc/quillmere) go too once empty; shared ones (bin, the icon theme)
# stay.
set -euo pipefail
manifest=${1:?usage: $0 MANIFEST}
[ -f "$manifest" ] || { echo "Nothing to uninstall: $manifest is missing (make install writes it)." >&2; exit 1; }
removed=0
# cmake --install ends its list without a line break: the last line counts too.
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
    removed=$((removed + 1))
  fi
  dir=$(dirname -- "$file")
  # A folder named quillmere, or one right inside it (share/quillmere/Languages).
  while { [ "$(basename -- "$dir")" = quillmere ] || [ "$(basename -- "$(dirname -- "$dir")")" = quillmere ]; } \
    && rmdir -- "$dir" 2>/dev/null; do
    dir=$(dirname -- "$dir")
  done
done <"$manifest"
rm -f -- "$manifest"
echo "Removed $removed installed files."
