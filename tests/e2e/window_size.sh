#!/usr/bin/env bash
# The window opens at the size the player left it at last time, kept in the state folder: as it
# was, made smaller in its shape for a smaller desktop, or the game's own size when what is kept
# makes no sense; a size the player sets is kept for the next game, a game left at the size it
# opened at keeps nothing, and a state folder that cannot be made is said so at the end.
# Usage: window_size.sh GAME_BINARY GAMEDATA_DIR CLOSE_WINDOW_BINARY
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

game=$1
data=$2
close_window=$3
e2e_start_xvfb 1024x768 || { echo "SKIP: no X server can run here"; exit 77; }
e2e_need xdotool

kept=$XDG_STATE_HOME/bible-quiz/window-size
size() { xdotool getwindowgeometry --shell "$e2e_wid" | awk -F= '/^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 } END { print w "x" h }'; }
close() {
  "$close_window" "$e2e_wid"
  e2e_wait_exit 5
  [ "$e2e_status" = 0 ] || e2e_fail "$1: the game did not end cleanly (status '$e2e_status'): $(head -c 500 "$e2e_tmp/app.err")"
}

# What the state folder holds (a file's text, or "folder") -> the size the window opens at.
while read -r held expected; do
  rm -rf "$XDG_STATE_HOME" && mkdir -p "$XDG_STATE_HOME/bible-quiz"
  if [ "$held" = folder ]; then mkdir "$kept"; else echo "$held" >"$kept"; fi
  e2e_launch "$data" "$game"
  e2e_window
  opened=$(size)
  [ "$opened" = "$expected" ] || e2e_fail "with '$held' kept, the window opened at $opened, not $expected"
  close "with '$held' kept"
  if [ "$held" = folder ]; then [ -d "$kept" ]; else [ "$(cat "$kept")" = "$held" ]; fi ||
    e2e_fail "with '$held' kept, a game left at its size changed what was kept"
done <<'CASES'
800x600 800x600
1000x500 1000x500
2000x1000 1024x512
640x480x2 1024x768
200x100 1024x768
folder 1024x768
CASES

# The player's own size, set in one game, is the next game's.
rm -rf "$XDG_STATE_HOME"
e2e_launch "$data" "$game"
e2e_window
xdotool windowsize "$e2e_wid" 700 500
for _ in $(seq 50); do [ "$(size)" = 700x500 ] && break; sleep 0.1; done
close "resized to 700x500"
[ "$(cat "$kept" 2>/dev/null)" = 700x500 ] || e2e_fail "the size set was not kept: '$(cat "$kept" 2>&1)'"
e2e_launch "$data" "$game"
e2e_window
[ "$(size)" = 700x500 ] || e2e_fail "the next game opened at $(size), not at the 700x500 kept"
close "the next game"

# A state folder that cannot be made costs the player nothing but the size, and says so.
rm -rf "$XDG_STATE_HOME" && echo "not a folder" >"$XDG_STATE_HOME"
e2e_launch "$data" "$game"
e2e_window
xdotool windowsize "$e2e_wid" 600 450
for _ in $(seq 50); do [ "$(size)" = 600x450 ] && break; sleep 0.1; done
close "with no state folder"
grep -q "^bible-quiz: the window's size is not kept for the next game: .*$XDG_STATE_HOME" "$e2e_tmp/app.err" ||
  e2e_fail "with no state folder, the game did not say the size was not kept: $(head -c 500 "$e2e_tmp/app.err")"
echo "PASS: the window opens at the size kept, fitted to the desktop, or its own; a size set is kept"
