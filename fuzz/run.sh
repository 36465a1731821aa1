#!/usr/bin/env bash
# Replays the seed corpus of every fuzz target, then fuzzes each for SECONDS
# (default 20). New inputs go to a scratch folder, never into fuzz/corpus/;
# a crash leaves its input there and fails the run.
#   fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}"
seconds="${2:-20}"
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(pack pack_index sound_header store script)
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for t in "${targets[@]}"; do
  bin="$build/fuzz/fuzz_$t"
  seeds="$here/corpus/$t"
  [ -x "$bin" ] || { echo "fuzz/run.sh: $bin is not built (cmake --build $build --target fuzz_targets)" >&2; exit 1; }
  mkdir -p "$scratch/$t" "$scratch/$t-crashes"
  echo "== fuzz_$t: the seed corpus, then $seconds s"
  "$bin" -runs=0 "$seeds"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$scratch/$t-crashes/" "$scratch/$t" "$seeds"; then
    keep="$(mktemp -d "${TMPDIR:-/tmp}/tiravel-fuzz-$t-XXXXXX")"
    cp -r "$scratch/$t-crashes/." "$keep/"
    echo "fuzz/run.sh: fuzz_$t failed; its input is kept in $keep" >&2
    exit 1
  fi
done
