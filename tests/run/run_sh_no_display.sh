#!/usr/bin/env bash
# scripts/run.sh on a machine with no display: it says so in one line, runs the
# book headless through every page instead of a window nobody sees, and prints
# where the pictures and the contact sheet are. Usage: run_sh_no_display.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$(cd "$1" && pwd)"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
fail() {
  cat "$out"
  echo "FAILED: $*"
  exit 1
}
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TIRAVEL_BUILD="$build" scripts/run.sh >"$out" 2>&1 ||
  fail "scripts/run.sh ended with status $?"
[ "$(grep -c 'no display' "$out")" = 1 ] || fail "no one line saying there is no display"
sheet="$(sed -n 's/^contact sheet of the book: //p' "$out")"
[ -n "$sheet" ] && [ -s "$sheet" ] || fail "no contact sheet named, or it is missing: '$sheet'"
pages="$(dirname "$sheet")/pages"
[ "$(ls "$pages"/page-[0-9][0-9].png | wc -l)" = 92 ] || fail "not one picture for each of the 92 pages in $pages"
grep -q "every page: $pages/page-01.png" "$out" || fail "the pages' folder is not named"
echo "ok: $(grep 'no display' "$out")"
