#!/usr/bin/env bash
# The game started where there is no display, or one it cannot reach: it says so and exits with
# status 1, at once.
# Usage: no_display.sh GAME_BINARY
set -uo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Only what it says on stderr is kept.
# shellcheck disable=SC2069
run() { (cd "$dir" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" 2>&1 >/dev/null); }

err=$(run -u DISPLAY timeout 20 "$1")
status=$?
expected="bible-quiz: cannot open a window: no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)"
[ "$status" -eq 1 ] || { echo "FAIL: no display: exit status $status, not 1 ($err)"; exit 1; }
[ "$err" = "$expected" ] || { echo "FAIL: no display: said: $err"; exit 1; }

# A display number no X server serves.
err=$(run DISPLAY=:987 timeout 20 "$1")
status=$?
[ "$status" -eq 1 ] || { echo "FAIL: unreachable display: exit status $status, not 1 ($err)"; exit 1; }
case $err in
  "bible-quiz: cannot open a window: "*" (DISPLAY=:987)") ;;
  *) echo "FAIL: unreachable display: said: $err"; exit 1 ;;
esac
echo "ok"
