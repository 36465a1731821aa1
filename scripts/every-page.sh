#!/usr/bin/env bash
# Shoots every page of the book headless, one picture per pager frame, and
# optionally compares the pictures with an earlier set pixel by pixel.
#   scripts/every-page.sh BINARY OUTDIR [ur|hi] [PACK]
#   scripts/every-page.sh --compare DIR_A DIR_B
# The compare prints, per picture that differs, the count of differing pixels
# and the largest difference of one channel (0..255), then the overall maximum.
set -euo pipefail
if [ "${1:-}" = "--compare" ]; then
  a=$2 b=$3 worst=0 differ=0 n=0
  for f in "$a"/*.png; do
    g="$b/$(basename "$f")"
    n=$((n + 1))
    if [ ! -f "$g" ]; then echo "$(basename "$f"): missing in $b"; differ=$((differ + 1)); continue; fi
    ae=$(compare -metric AE "$f" "$g" null: 2>&1 || true)
    ae=${ae%% *}
    if [ "$ae" != "0" ]; then
      pae=$(compare -metric PAE "$f" "$g" null: 2>&1 || true)
      peak=$(echo "$pae" | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p')
      peak=$(awk -v p="${peak:-1}" 'BEGIN { printf "%d", p * 255 + 0.5 }')
      echo "$(basename "$f"): $ae pixels differ, largest channel difference $peak"
      differ=$((differ + 1))
      [ "$peak" -gt "$worst" ] && worst=$peak
    fi
  done
  echo "$n pictures, $differ differ, largest channel difference $worst"
  [ "$differ" = 0 ]
  exit
fi
bin=$1 out=$2 lang=${3:-ur} pack=${4:-}
mkdir -p "$out"
script=$(mktemp)
store=$(mktemp -d)
trap 'rm -rf "$script" "$store"' EXIT
{
  echo "wait 200"
  # the start screen: Hindi, then play
  if [ "$lang" = hi ]; then echo "tap 205 1125"; echo "wait 100"; fi
  echo "tap 375 750"
  echo "wait 600"
  echo "shot p01.png"
  for p in $(seq 2 92); do
    # the toolbar's next button
    echo "tap 67 1260"
    echo "wait 600"
    printf 'shot p%02d.png\n' "$p"
  done
} > "$script"
args=(--headless "$script" --shots "$out" --store "$store")
[ -n "$pack" ] && args+=(--content "$pack")
"$bin" "${args[@]}" "${@:5}"
