#!/usr/bin/env bash
# Lintian on the binary and source packages in DIR, pedantic and with its experimental checks:
# every tag it reports fails, whatever its level (those that do not apply are overridden in
# debian/, each with its reason). Skipped where lintian is not installed.
# Usage: lintian.sh DIR
set -uo pipefail
dir=$1
command -v lintian >/dev/null || { echo "SKIP: lintian is not installed"; exit 77; }
shopt -s nullglob
packages=("$dir"/*.deb "$dir"/*.dsc)
[ ${#packages[@]} -eq 3 ] || { echo "FAIL: not two .deb and a .dsc in $dir: ${packages[*]}"; exit 1; }
report=$(lintian --pedantic -I -E --color never "${packages[@]}" 2>&1)
status=$?
tags=$(grep -E '^[EWIPXO]: ' <<<"$report")
if [ $status -ne 0 ] || [ -n "$tags" ]; then
  echo "FAIL: lintian (status $status):"
  echo "$report"
  exit 1
fi
echo "PASS: lintian --pedantic -I -E reports nothing on $(cd "$dir" && echo *.deb *.dsc)"
