#!/usr/bin/env bash
# Installs what the build, the content tool and the tests need (Debian 12).
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
PKGS=(build-essential cmake ninja-build pkg-config python3
      libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
      nlohmann-json3-dev libsimdjson-dev libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
      fonts-hosny-amiri fonts-noto-core fonts-noto-extra fonts-dejavu-core
      espeak-ng sox libsox-fmt-all xvfb xauth imagemagick pyflakes3 libharfbuzz-bin)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The text packages the content build reads, at the versions and integrity of
# content/package-lock.json.
cd "$(dirname "$0")/.."
if [ ! -f content/node_modules/.package-lock.json ] || [ content/package-lock.json -nt content/node_modules/.package-lock.json ]; then
  npm ci --prefix content --no-audit --no-fund
fi
