#!/usr/bin/env bash
# Runs every benchmark of a build folder and prints its figures, with the
# machine's load before and after (figures of a busy machine are not those
# of a quiet one). Set QUILLMERE_XVFB_DISPLAYS (e.g. 200-299) to keep the
# start-up benchmark's X server to a range of display numbers.
set -euo pipefail
dir=${1:-build-bench}
shopt -s nullglob
echo "== load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for b in "$dir"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
echo "== load after: $(cut -d' ' -f1-3 /proc/loadavg)"
