#!/usr/bin/env bash
# Runs every fuzz target of a QUILLMERE_FUZZ build for a set time:
#   scripts/run-fuzz.sh BUILD_DIR SECONDS
# Seeds come from the program's own writers (fuzz_seeds); each target's corpus
# grows in BUILD_DIR/fuzz-corpus/<target>/ from run to run. A crash, a leak, a
# broken invariant or a hang fails the run, and the input that did it is
# copied to tests/fuzz/regressions/<target>/, where `make test` replays it.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD_DIR SECONDS}
seconds=${2:-60}
build=$(cd "$build" && pwd)
fuzz_dir="$build/tests/fuzz"
# FUZZ_TARGETS="a b" runs only those.
targets=${FUZZ_TARGETS:-$(sed -n 's/^set(QUILLMERE_FUZZ_TARGETS \([a-z_ ]*\))$/\1/p' tests/fuzz/CMakeLists.txt)}

# The targets that read files write their input to a scratch folder: memory
# is faster than the disk when there is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$fuzz_dir/fuzz_seeds" "$seeds" tests/data || { echo "fuzz: making the seeds failed" >&2; exit 1; }

failed=()
for t in $targets; do
  corpus="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  rm -f "$artifacts"/*
  inputs=("$corpus" "$seeds/$t")
  [ -d "tests/fuzz/regressions/$t" ] && inputs+=("tests/fuzz/regressions/$t")
  echo "== fuzz_$t: ${seconds}s"
  # -timeout: one input running that long counts as a hang.
  "$fuzz_dir/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${inputs[@]}" >"$build/fuzz-$t.log" 2>&1
  status=$?
  tail -n 12 "$build/fuzz-$t.log" | grep -E '^(stat::number_of_executed_units|stat::new_units_added|Done)' || true
  if [ $status -ne 0 ]; then
    grep -E -m 3 'ERROR|invariant broken|runtime error' "$build/fuzz-$t.log" >&2 || true
    echo "fuzz_$t FAILED (exit $status); log: $build/fuzz-$t.log" >&2
    if compgen -G "$artifacts/*" >/dev/null; then
      kept=tests/fuzz/regressions/$t
      mkdir -p "$kept"
      cp "$artifacts"/* "$kept"/
      echo "  reproducer copied to $kept/: fix the fault, then commit the file so that 'make test' replays it" >&2
    fi
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds}s without a finding"
