#!/usr/bin/env bash
# The real window with no sound device: a wrong key's beep is silent and the game goes on to a
# question, where closing the window ends it with status 0 and leaves the data folder as it was.
# Usage: window_close.sh GAME_BINARY GAMEDATA_DIR CLOSE_WINDOW_BINARY
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e/xvfb.sh
source "$here/e2e/xvfb.sh"

game=$1
close_window=$3
e2e_start_xvfb 1024x768 || { echo "SKIP: no X server can run here"; exit 77; }
e2e_need xdotool import compare

data=$e2e_tmp/data
mkdir "$data" && cp "$2"/* "$data"/
before=$(cd "$data" && sha256sum ./* | sort)

shot() { timeout 5 import -window "$e2e_wid" "$e2e_tmp/$1.png" 2>/dev/null; }
# Presses keys and waits until the window shows something else.
press() {
  shot before || e2e_fail "no screenshot of the window"
  xdotool key --delay 50 "$@"
  for _ in $(seq 50); do
    kill -0 "$e2e_app_pid" 2>/dev/null || e2e_fail "the game ended after '$*': $(head -c 300 "$e2e_tmp/app.err")"
    if shot after; then
      local d
      d=$(compare -metric AE -fuzz 10% "$e2e_tmp/before.png" "$e2e_tmp/after.png" null: 2>&1)
      [ "${d%% *}" -gt 200 ] 2>/dev/null && return 0
    fi
    sleep 0.1
  done
  e2e_fail "the window did not change after '$*'"
}

SDL_AUDIODRIVER=no-such-sound e2e_launch "$data" "$game"
e2e_window
xdotool windowfocus "$e2e_wid" 2>/dev/null
sleep 1.5  # the title's prompt comes after a second
press space   # title
press 9       # not 1-3: a beep, with no device to play it on
press 2 A n n Return
press B o b Return
press 2       # the automatic game: its first question
"$close_window" "$e2e_wid"
e2e_wait_exit 5
[ -n "$e2e_status" ] || e2e_fail "the game went on after its window was closed"
[ "$e2e_status" = 0 ] || e2e_fail "closing ended the game with status $e2e_status: $(head -c 300 "$e2e_tmp/app.err")"
after=$(cd "$data" && sha256sum ./* | sort)
[ "$before" = "$after" ] || e2e_fail "the data folder changed: $(diff <(echo "$before") <(echo "$after"))"
echo "PASS: silent beep, a question reached, the window closed there, the folder untouched"
