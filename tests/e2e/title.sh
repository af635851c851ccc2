#!/usr/bin/env bash
# Plays the start of the game in its real window: the title picture shows at 4:3, letterboxed
# in a window of another shape, a key press moves the game on, and closing the window ends it.
# Usage: title.sh GAME_BINARY GAMEDATA_DIR CLOSE_WINDOW_BINARY
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

game=$1
data=$2
close_window=$3
e2e_start_xvfb 1024x768 || { echo "SKIP: no X server can run here"; exit 77; }
e2e_need xdotool import convert compare identify

# A screenshot of the window (import waits for a click when the window is gone: hence timeout).
shot() { timeout 5 import -window "$e2e_wid" "$e2e_tmp/$1.png" 2>/dev/null; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# The share of bright (white or light grey) pixels in a box (x y w h) of a screenshot.
bright() {
  convert "$e2e_tmp/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -separate \
    -evaluate-sequence min -threshold 60% -format '%[fx:mean]' info:
}
# Its brightest grey level, 0-1.
brightest() {
  convert "$e2e_tmp/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray \
    -format '%[fx:maxima]' info:
}
# The share of bright pixels where "Press any key to continue." stands (text row 23, columns
# 30-55) when the 640x350 screen is shown at x y w h.
prompt() {
  local x=$2 y=$3 w=$4 h=$5
  bright "$1" $((x + w * 232 / 640)) $((y + h * 308 / 350)) $((w * 208 / 640)) $((h * 14 / 350))
}

e2e_launch "$data" "$game"
e2e_window
geometry=$(xdotool getwindowgeometry --shell "$e2e_wid" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')
[ "$geometry" = "WIDTH=1024 HEIGHT=768 " ] ||
  e2e_fail "the window opened with $geometry, not at the largest 4:3 size that fits (1024x768)"

# The prompt comes a moment after the picture.
for _ in $(seq 50); do
  shot title && at_least "$(prompt title 0 0 1024 768)" 0.05 && break
  kill -0 "$e2e_app_pid" 2>/dev/null || e2e_fail "the game ended at its title: $(head -c 500 "$e2e_tmp/app.err")"
  sleep 0.1
done
share=$(prompt title 0 0 1024 768)
if ! at_least "$share" 0.05 || at_least "$share" 0.7; then
  e2e_fail "no prompt text at the bottom of the title (bright share $share)"
fi
mean=$(convert "$e2e_tmp/title.png" -colorspace gray -format '%[fx:mean]' info:)
at_least "$mean" 0.02 || e2e_fail "the title picture is (nearly) black: mean grey $mean"

# A wide window keeps the picture's shape (666x500 in the middle) with black bars beside it.
bars_black() { ! at_least "$(brightest wide 0 0 160 500)" 0.02 && ! at_least "$(brightest wide 840 0 160 500)" 0.02; }
xdotool windowsize "$e2e_wid" 1000 500
for _ in $(seq 50); do
  shot wide && [ "$(identify -format %w "$e2e_tmp/wide.png")" = 1000 ] &&
    at_least "$(prompt wide 167 0 666 500)" 0.05 && bars_black && break
  sleep 0.1
done
at_least "$(prompt wide 167 0 666 500)" 0.05 || e2e_fail "no 4:3 picture in a wide window"
bars_black || e2e_fail "the bars beside the 4:3 picture are not black"

xdotool windowfocus "$e2e_wid" 2>/dev/null
xdotool key space
# The game either moves on to another screen or ends, cleanly.
differing=0
for _ in $(seq 50); do
  e2e_wait_exit 0
  [ -n "$e2e_status" ] && break
  if shot after; then
    differing=$(compare -metric AE -fuzz 10% "$e2e_tmp/wide.png" "$e2e_tmp/after.png" null: 2>&1)
    at_least "${differing%% *}" 5000 && break
  fi
  sleep 0.1
done
if [ -z "$e2e_status" ]; then
  at_least "${differing%% *}" 5000 || e2e_fail "the title did not react to a key press"
  "$close_window" "$e2e_wid"
  e2e_wait_exit 5
  [ -n "$e2e_status" ] || e2e_fail "the game went on after its window was closed"
fi
[ "$e2e_status" = 0 ] ||
  e2e_fail "the game did not end cleanly (status '$e2e_status'): $(head -c 500 "$e2e_tmp/app.err")"
echo "PASS: title at 4:3, letterboxed; a key press moved the game on; closing the window ended it"
