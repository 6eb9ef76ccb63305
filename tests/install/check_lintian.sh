#!/usr/bin/env bash
# Runs lintian on the package install.package made, as a distribution would:
# any error or warning fails. Its two notes on spellings in the program come
# from captions that language files are keyed by (README.md, "Package").
#   tests/install/check_lintian.sh OUT_DIR BUILD_TYPE
# Exit 77 (skipped) when lintian is not installed, and in trees that do not
# build a release (the sanitizer tree's package is not hardened, and never
# shipped).
set -euo pipefail
if [ "${2:-}" != Release ]; then
  echo "a ${2:-default} build's package is not the one shipped: lintian judges Release builds only; skipped"
  exit 77
fi
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed (scripts/install-deps.sh test installs it): skipped"
  exit 77
fi
deb=$(ls "$1"/quillmere_*.deb)
report=$(lintian --info --display-info --no-tag-display-limit "$deb" 2>&1) || true
echo "$report"
if grep -E '^[EW]: ' <<<"$report" >/dev/null; then
  echo "FAIL: lintian reports errors or warnings on $(basename "$deb")" >&2
  exit 1
fi
echo "lintian: no errors or warnings on $(basename "$deb")"
