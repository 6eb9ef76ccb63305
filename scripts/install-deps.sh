#!/usr/bin/env bash
# Installs the Debian packages a target needs, only those that are missing.
#   scripts/install-deps.sh build   - to build and run the program
#   scripts/install-deps.sh test    - also what the end-to-end tests use
#   scripts/install-deps.sh bench   - also what the benchmarks use
#   scripts/install-deps.sh package - also what makes the Debian package
#   scripts/install-deps.sh sanitize - also clang with its sanitizer and libFuzzer runtimes
set -euo pipefail

build=(cmake ninja-build ccache g++ pkg-config qt6-base-dev qt6-multimedia-dev libgcrypt20-dev
       libx11-dev libxcb1-dev libxcb-xtest0-dev gstreamer1.0-plugins-good)
test=(clang-format xvfb openbox trayer xdotool xclip x11-utils libxtst-dev imagemagick poppler-utils sox syncthing
      desktop-file-utils appstream man-db dpkg-dev weston xwayland dbus python3-dbus python3-gi
      lintian)
package=(dpkg-dev)
bench=(libbenchmark-dev)
# The ASan/UBSan and libFuzzer runtimes are only recommended by clang: named here. The
# sanitized run goes through the whole test suite, so it needs the test group.
sanitize=(clang libclang-rt-dev "${test[@]}")

wanted=("${build[@]}")
case "${1:-build}" in
  build) ;;
  test) wanted+=("${test[@]}") ;;
  bench) wanted+=("${bench[@]}") ;;
  package) wanted+=("${package[@]}") ;;
  sanitize) wanted+=("${sanitize[@]}") ;;
  all) wanted+=("${test[@]}" "${bench[@]}" "${package[@]}" "${sanitize[@]}") ;;
  *) echo "usage: $0 build|test|bench|package|sanitize|all" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
