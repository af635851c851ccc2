#!/usr/bin/env bash
# The gameboard in its real window takes a question with Enter and with the main row's 0, as a
# laptop without Insert or a keypad plays it.
# Usage: board_keys.sh GAME_BINARY GAMEDATA_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

game=$1
data=$2
e2e_start_xvfb 800x600 || { echo "SKIP: no X server can run here"; exit 77; }
e2e_need xdotool import convert

shot() { timeout 5 import -window "$e2e_wid" "$e2e_tmp/$1.png" 2>/dev/null; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
# The share of pixels of text row $2 (the 640x350 screen fills the 800x600 window) that are
# light red, or bright (white, light grey).
row_share() {
  local y=$(( ($2 - 1) * 600 / 25 )) fx
  case $3 in
    red) fx='r > 0.8 && g < 0.5 ? 1 : 0' ;;
    bright) fx='r > 0.6 && g > 0.6 && b > 0.6 ? 1 : 0' ;;
  esac
  convert "$e2e_tmp/$1.png" -crop "800x24+0+$y" +repage -fx "$fx" -format '%[fx:mean]' info:
}
# The board: its help on row 3, no rule on row 6. A question: the red rule on row 6.
is_board() { at_least "$(row_share "$1" 3 bright)" 0.03 && ! at_least "$(row_share "$1" 6 red)" 0.01; }
is_question() { at_least "$(row_share "$1" 6 red)" 0.04; }
until_screen() {  # $1: is_board or is_question; $2: a key pressed before each look, or none
  for _ in $(seq 40); do
    [ "$2" = none ] || xdotool key "$2"
    sleep 0.25
    shot now && "$1" now && return 0
    kill -0 "$e2e_app_pid" 2>/dev/null || e2e_fail "the game ended: $(head -c 500 "$e2e_tmp/app.err")"
  done
  return 1
}

e2e_launch "$data" "$game"
e2e_window
xdotool windowfocus "$e2e_wid" 2>/dev/null
sleep 1.5
# Each key once the screen before has taken the one before it (the game throws away keys typed
# ahead at the game choice and at the board).
for k in space 1 A n n Return 1; do
  xdotool key "$k"
  sleep 0.4
done
until_screen is_board none || e2e_fail "no gameboard after the game was chosen"
xdotool key Return
until_screen is_question none || e2e_fail "Enter at the board took no question"
# Answer, the feedback's key, then the journey board's, until the board is back.
xdotool key a
sleep 0.4
until_screen is_board space || e2e_fail "the board did not come back after the question"
# Cell 1 is taken now: the next one.
xdotool key Right
sleep 0.4
xdotool key 0
until_screen is_question none || e2e_fail "the main row's 0 at the board took no question"
echo "PASS: Enter and the main row's 0 take the board's question in the window"
