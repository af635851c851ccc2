#!/bin/sh
# Checks that fontgen still makes the committed glyph table from the named console fonts; skipped
# (77) where they are not installed.
# Usage: font_table_test.sh FONTGEN TABLE.cpp FONT.psf.gz...
set -eu
fontgen=$1
table=$2
shift 2
for font in "$@"; do
  if [ ! -f "$font" ]; then
    echo "font_table: skipped: $font is not installed (Debian package console-setup-linux)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$fontgen" "$work/font_data.cpp" "$@" >/dev/null
if ! cmp -s "$work/font_data.cpp" "$table"; then
  echo "font_table: fontgen makes a table other than $table:" >&2
  diff -u "$table" "$work/font_data.cpp" | head -n 40 >&2
  echo "font_table: if the change is meant, remake it: cmake --build BUILD --target font_table" >&2
  exit 1
fi
echo "font_table: fontgen makes the committed table"
