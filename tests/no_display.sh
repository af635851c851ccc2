#!/usr/bin/env bash
# The game started where there is no display: it says so and exits with status 1, at once.
# Usage: no_display.sh GAME_BINARY
set -uo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
err=$(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$1" 2>&1 >/dev/null)
status=$?
expected="bible-quiz: cannot open a window: no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)"
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1 ($err)"; exit 1; }
[ "$err" = "$expected" ] || { echo "FAIL: said: $err"; exit 1; }
echo "ok: $err"
