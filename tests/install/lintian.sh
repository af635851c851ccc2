#!/usr/bin/env bash
# Lintian on the upload in DIR (its .changes: the source package and both binary packages),
# pedantic and with its experimental checks: every tag it reports fails, whatever its level
# (those that do not apply are overridden in debian/, each with its reason). Skipped where
# lintian is not installed.
# Usage: lintian.sh DIR
set -uo pipefail
dir=$1
command -v lintian >/dev/null || { echo "SKIP: lintian is not installed"; exit 77; }
shopt -s nullglob
changes=("$dir"/*.changes)
[ ${#changes[@]} -eq 1 ] || { echo "FAIL: not one .changes in $dir: $(ls "$dir")"; exit 1; }
report=$(lintian --pedantic -I -E --display-experimental --color never "${changes[0]}" 2>&1)
status=$?
tags=$(grep -E '^[EWIPXO]: ' <<<"$report")
if [ $status -ne 0 ] || [ -n "$tags" ]; then
  echo "FAIL: lintian (status $status):"
  echo "$report"
  exit 1
fi
echo "PASS: lintian --pedantic -I -E --display-experimental reports nothing on $(basename "${changes[0]}")"
