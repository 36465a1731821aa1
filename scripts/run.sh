#!/usr/bin/env bash
# Sets up, builds and runs the app on the bundled book. Arguments go to the
# program: none opens a window (under Xvfb when there is no display);
# `--headless SCRIPT --shots DIR --trace FILE` runs without one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD="${TIRAVEL_BUILD:-build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target tiravel content_pack
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: running the window under Xvfb" >&2
  exec xvfb-run -a "$BUILD/tiravel" "$@"
fi
exec "$BUILD/tiravel" "$@"
