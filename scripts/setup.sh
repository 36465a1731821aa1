#!/usr/bin/env bash
# Installs what the build, the content tool and the tests need (Debian 12).
# `scripts/setup.sh --list` prints the packages and the programs instead.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
PKGS=(build-essential cmake ninja-build pkg-config python3
      libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfribidi-dev libharfbuzz-dev
      libfreetype-dev
      nlohmann-json3-dev libsimdjson-dev libxxhash-dev libgtest-dev libgmock-dev libbenchmark-dev
      fonts-hosny-amiri fonts-sil-lateef fonts-noto-core fonts-noto-extra fonts-dejavu-core
      espeak-ng sox libsox-fmt-all xvfb xauth imagemagick pyflakes3 fontconfig
      libharfbuzz-bin clang libclang-rt-14-dev)
# Node and npm come from Debian's packages unless the machine has npm already.
NODE_PKGS=(nodejs npm)
# Every program the build, the content tool, the tests and scripts/run.sh call.
# scripts/check-packages.sh checks that each comes from a package above (or
# from one those depend on): a program added to the build goes here, and its
# package into PKGS.
PROGRAMS=(cc c++ clang++ cmake ninja pkg-config python3 pyflakes3
          espeak-ng sox soxi fc-match node npm
          convert compare montage hb-shape xvfb-run Xvfb xauth)
if [ "${1:-}" = "--list" ]; then
  printf 'package %s\n' "${PKGS[@]}" "${NODE_PKGS[@]}"
  printf 'program %s\n' "${PROGRAMS[@]}"
  exit 0
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=("${NODE_PKGS[@]}")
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
