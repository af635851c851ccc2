#!/usr/bin/env bash
# Builds the binary packages a second time, from another copy in another folder, and compares
# them byte for byte with the first build's in DIR; on a difference, names the files that differ.
# Usage: reproducible.sh SOURCE_DIR DIR
set -uo pipefail
src=$1
dir=$2
second=$(mktemp -d "${TMPDIR:-/tmp}/bq-second.XXXXXX")
trap 'rm -rf "$second"' EXIT
"$src/scripts/build-package.sh" "$second" >/dev/null || { echo "FAIL: the second build failed"; exit 1; }
status=0
for deb in "$dir"/*.deb; do
  other=$second/$(basename "$deb")
  cmp -s "$deb" "$other" && continue
  status=1
  echo "FAIL: $(basename "$deb") differs from one build to the next"
  mkdir -p "$second/a" "$second/b"
  dpkg-deb -R "$deb" "$second/a" && dpkg-deb -R "$other" "$second/b"
  diff -r -q "$second/a" "$second/b"
  diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$other")
  rm -rf "$second/a" "$second/b"
done
[ $status -eq 0 ] && echo "PASS: two builds make the same bytes: $(cd "$dir" && echo *.deb)"
exit $status
