#!/usr/bin/env bash
# Sets up, builds and runs the app on the bundled book. Arguments go to the
# program: none opens a window; `--headless SCRIPT --shots DIR --trace FILE`
# runs without one. With no display (and no arguments), the book is shown the
# way that works there: the program runs headless through every page and
# writes a picture of each and a contact sheet of them all, under
# $TIRAVEL_BUILD/tour (TIRAVEL_BUILD: the build folder, default build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD="${TIRAVEL_BUILD:-build}"
# A build folder made before keeps its own settings (a sanitizer build, say).
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target tiravel content_pack
if [ $# = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  tour="$BUILD/tour"
  echo "no display for a window: running the book headless through every page instead (pictures in $tour)"
  rm -rf "$tour/pages"
  python3 content/tools/contact_sheet.py --build "$BUILD" --shots "$tour/pages" -o "$tour/sheet.png" >/dev/null
  echo "every page: $tour/pages/page-01.png to page-92.png"
  echo "contact sheet of the book: $tour/sheet.png"
  exit 0
fi
exec "$BUILD/tiravel" "$@"
