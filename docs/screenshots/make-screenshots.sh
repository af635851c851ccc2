#!/bin/sh
# Plays tour.script (beside this file) with the replay tool on the game's files of a build, and
# writes the screens it captures into OUT_DIR (by default beside this file, for the README).
# Usage: make-screenshots.sh BUILD_DIR [OUT_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$(cd "${2:-$here}" && pwd)
shots="title board question journey scoreboard"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build"/gamedata/* "$work"/
status=0
(cd "$work" && "$build/bible-quiz-replay" --captures . "$here/tour.script") >"$work/replay.out" 2>&1 || status=$?
# The tour ends at the scoreboard, which waits for a key: status 3.
if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
  echo "make-screenshots: the replay of tour.script failed (status $status):" >&2
  cat "$work/replay.out" >&2
  exit 1
fi
for shot in $shots; do
  [ -f "$work/$shot.png" ] || { echo "make-screenshots: tour.script made no $shot.png" >&2; exit 1; }
  cp "$work/$shot.png" "$out/$shot.png"
done
echo "make-screenshots: $shots in $out"
