#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root that holds nothing
# but the base system, with apt and only the package's Depends (no
# Recommends), and starts both programs there under an Xvfb display of the
# host: the X11 platform plug-in and everything else loaded at run time must
# come with the Depends. Needs root, debootstrap and a Debian mirror.
#   scripts/check-clean-root.sh PACKAGE.deb [ROOT]
# ROOT (default /tmp/quillmere-clean-root) is made by debootstrap when it
# does not exist, and kept for the next run.
set -euo pipefail
deb=$(realpath "${1:?usage: $0 PACKAGE.deb [ROOT]}")
root=${2:-/tmp/quillmere-clean-root}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mounted=()
xvfb=
cleanup() {
  [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
}
trap cleanup EXIT
mountpoint -q "$root/proc" || { mount -t proc proc "$root/proc"; mounted+=("$root/proc"); }

# A root that had the package before starts from the base system again.
chroot "$root" sh -c 'dpkg -s quillmere >/dev/null 2>&1 && apt-get purge -y -qq quillmere >/dev/null 2>&1 && apt-get autoremove -y -qq --purge >/dev/null 2>&1 || true'
cp "$deb" "$root/tmp/quillmere.deb"
chroot "$root" apt-get update -qq
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/quillmere.deb \
  >"$root/tmp/qm-apt.log" 2>&1 || { cat "$root/tmp/qm-apt.log" >&2; fail "apt-get could not install the package"; }
echo "installed with: $(chroot "$root" dpkg-query -W -f='${Depends}' quillmere)"

# Every library of the programs and modules resolves.
for binary in /usr/bin/quillmere /usr/bin/quillmere-tool /usr/lib/quillmere/quillmere-sound.so /usr/lib/quillmere/quillmere-net.so \
  /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so; do
  missing=$(chroot "$root" ldd "$binary" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$binary: $missing"
done
chroot "$root" quillmere-tool --version >/dev/null || fail "quillmere-tool does not run"

# The program on an X display of the host (the root has no X server of its
# own): it loads the xcb plug-in and keeps running.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mounted+=("$root/tmp/.X11-unix")
rm -rf "$root/tmp/qm-home"
chroot "$root" env -i DISPLAY="$display" HOME=/tmp/qm-home XDG_DATA_HOME=/tmp/qm-home/data PATH=/usr/bin:/bin \
  QT_DEBUG_PLUGINS=1 quillmere >"$root/tmp/qm-run.log" 2>&1 &
program=$!
for _ in $(seq 100); do
  [ -f "$root/tmp/qm-home/data/Quillmere/Notes/Tabs.ini" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
sleep 2
kill -0 "$program" 2>/dev/null || { cat "$root/tmp/qm-run.log" >&2; fail "the program ended on its own"; }
kill -TERM "$program"
wait "$program" || { cat "$root/tmp/qm-run.log" >&2; fail "the program did not end cleanly"; }
grep -q 'libqxcb.so" loaded library' "$root/tmp/qm-run.log" || { cat "$root/tmp/qm-run.log" >&2; fail "the xcb plug-in was not loaded"; }
[ -f "$root/tmp/qm-home/data/Quillmere/Notes/Tabs.ini" ] || fail "no notes written"
echo "clean Debian 12 root $root: the package installs with its Depends alone and runs on X11"
