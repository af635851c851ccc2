#!/bin/sh
# The README's screenshots against a fresh replay of their tour: a screen that changed fails
# until `make screenshots` remakes them (and the change is looked at and committed).
# Usage: screenshots_test.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
shots=$here/../docs/screenshots
command -v compare >/dev/null 2>&1 || { echo "screenshots: skipped: ImageMagick's compare is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$shots/make-screenshots.sh" "$1" "$work" >/dev/null
status=0
for png in "$work"/*.png; do
  name=$(basename "$png")
  # Pixels compared, not bytes: another libpng may pack the same picture differently.
  if ! differ=$(compare -metric AE "$shots/$name" "$png" null: 2>&1); then
    echo "screenshots: docs/screenshots/$name differs from the game's screen now ($differ pixels)" >&2
    status=1
  fi
done
if [ $status -ne 0 ]; then
  echo "screenshots: if the change is meant, remake them with make screenshots and look at them" >&2
  exit 1
fi
echo "screenshots: the README's pictures show the game as it is"
