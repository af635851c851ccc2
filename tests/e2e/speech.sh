#!/usr/bin/env bash
# Reading aloud in the real window, with spd-say stubbed on PATH: --speak says each screen's
# words, F12 switches it off and on again, and without spd-say the game says once on stderr
# that speech is unavailable and plays on.
# Usage: speech.sh GAME_BINARY GAMEDATA_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

game=$1
data=$2
e2e_start_xvfb 1024x768 || { echo "SKIP: no X server can run here"; exit 77; }
e2e_need xdotool

said=$e2e_tmp/said
mkdir -p "$e2e_tmp/bin"
cat >"$e2e_tmp/bin/spd-say" <<EOF
#!/bin/sh
for a; do printf '%s|' "\$a"; done >>'$said'
echo >>'$said'
EOF
chmod 755 "$e2e_tmp/bin/spd-say"
touch "$said"

key() {
  xdotool key --window "$e2e_wid" "$1"
  sleep 0.3
}
# Waits until the words were handed to spd-say.
until_said() {
  for _ in $(seq 50); do
    grep -qF -- "--|$1|" "$said" && return 0
    sleep 0.1
  done
  e2e_fail "never said: $1 (said: $(tail -n 3 "$said"))"
}

PATH=$e2e_tmp/bin:$PATH e2e_launch "$data" "$game" --speak
e2e_window
until_said "Bible Quiz. Press any key to continue."
key space
until_said "How many players are there (1-3)?"
key F12
key 7
key F12
# Switched on again, it says the screen at hand: the reminder just shown.
until_said "Please press 1,2, or 3. How many players are there (1-3)?"
[ "$(grep -c -- '--|' "$said")" -eq 3 ] || e2e_fail "words said while reading aloud was off: $(cat "$said")"
grep -q -- "--application-name|bible-quiz|--language|en|--cancel|--|" "$said" ||
  e2e_fail "not said in English, cutting off the words before: $(head -n 1 "$said")"
kill "$e2e_app_pid"
wait "$e2e_app_pid" 2>/dev/null

# No speech service: one notice, and the game plays on.
PATH=/usr/bin:/bin e2e_launch "$data" "$game" --speak
e2e_window
key space
key F12
key F12
kill -0 "$e2e_app_pid" 2>/dev/null || e2e_fail "the game ended without speech: $(cat "$e2e_tmp/app.err")"
[ "$(grep -c 'speech is unavailable' "$e2e_tmp/app.err")" -eq 1 ] ||
  e2e_fail "not one notice that speech is unavailable: $(cat "$e2e_tmp/app.err")"
kill "$e2e_app_pid"
echo "speech: passed"
