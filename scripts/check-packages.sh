#!/usr/bin/env bash
# Checks that every program the build and the tests call (PROGRAMS in
# scripts/setup.sh) is in /usr/bin or /bin from a Debian package that
# scripts/setup.sh installs,
# so a machine that happens to have a program cannot hide a missing package.
# A program counts when the package that owns its file (found with dpkg -S,
# links and alternatives followed) is in setup.sh's list, is pulled in by one
# of those as a hard dependency (Depends or Pre-Depends, not Recommends, which
# `apt-get install --no-install-recommends` leaves out), or is Essential.
# Needs the package lists (apt-get update). Exits 1 naming each program that
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=()
programs=()
while read -r kind name; do
  case "$kind" in
    package) packages+=("$name") ;;
    program) programs+=("$name") ;;
  esac
done < <(scripts/setup.sh --list)

declare -A allowed=()
# The named packages and everything they need, recursively. Alternatives
# ("a | b") and virtual packages ("<name>") all count: apt may take any.
if ! deps=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
              --no-replaces --no-enhances "${packages[@]}" 2>&1); then
  echo "check-packages: apt-cache cannot resolve the packages of scripts/setup.sh (run apt-get update):" >&2
  echo "$deps" | grep -E '^E:' >&2 || true
  exit 1
fi
while read -r line; do
  name=${line#*: }
  name=${name#<}
  name=${name%>}
  allowed[${name%%:*}]=1
done < <(echo "$deps" | sed -E 's/^ *\|?//' | grep -Ev '^(Recommends|Suggests|Conflicts|Breaks|Replaces|Enhances):')
while read -r pkg essential; do
  [ "$essential" = yes ] && allowed[$pkg]=1
done < <(dpkg-query -W -f='${Package} ${Essential}\n')

# The packages owning a file: its path as found, as resolved, with and
# without /usr (a merged /usr lists /bin files under either).
owners() {
  local found=$1 real p
  real=$(readlink -f "$found")
  for p in "$real" "$found" "${real#/usr}" "/usr$real" "${found#/usr}" "/usr$found"; do
    if out=$(dpkg -S "$p" 2>/dev/null); then
      echo "$out" | grep -F ": $p" | head -1 | sed -E 's/: .*//; s/, /\n/g; s/:[a-z0-9]+$//mg'
      return 0
    fi
  done
  return 1
}

failed=0
for prog in "${programs[@]}"; do
  # The copy a fresh machine has: the one in Debian's own folders. A copy
  # elsewhere on PATH (/usr/local, a version manager) is only noted: it is
  # not there on a fresh machine.
  if ! path=$(PATH=/usr/sbin:/usr/bin:/sbin:/bin command -v "$prog"); then
    echo "check-packages: the program '$prog' is not installed in /usr/bin or /bin (scripts/setup.sh should bring it)" >&2
    failed=1
    continue
  fi
  if first=$(command -v "$prog") && [ "$first" != "$path" ]; then
    echo "check-packages: note: '$prog' on PATH is $first; checked $path"
  fi
  if ! pkgs=$(owners "$path"); then
    echo "check-packages: the program '$prog' ($path -> $(readlink -f "$path")) belongs to no Debian package" >&2
    failed=1
    continue
  fi
  ok=0
  for p in $pkgs; do [ -n "${allowed[$p]:-}" ] && ok=1; done
  if [ "$ok" = 1 ]; then
    echo "check-packages: $prog: $(readlink -f "$path") from $(echo $pkgs | tr ' ' ',')"
  else
    echo "check-packages: the program '$prog' ($(readlink -f "$path")) comes from the package" \
         "$(echo $pkgs | tr ' ' ','), which scripts/setup.sh neither installs nor pulls in" >&2
    failed=1
  fi
done
if [ "$failed" = 0 ]; then echo "check-packages: all ${#programs[@]} programs come from the packages of scripts/setup.sh"; fi
exit "$failed"
