#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshots/*.png) in an X session of
# its own, with the same harness as the end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build -j 2 --target quillmere quillmere-tool e2e_screenshots
build/tests/e2e/e2e_screenshots docs/screenshots
