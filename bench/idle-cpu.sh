#!/usr/bin/env bash
# How much CPU the game's window uses while it waits at the title for a key: it should sleep.
# Usage: bench/idle-cpu.sh BUILD_DIR   (runs BUILD_DIR/bible-quiz in BUILD_DIR/gamedata)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"

build=$(realpath "${1:?usage: idle-cpu.sh BUILD_DIR}")
seconds=10
[ -x "$build/bible-quiz" ] || e2e_fail "$build/bible-quiz is not built"
e2e_start_xvfb 1280x1024 || e2e_fail "cannot start Xvfb"
e2e_need xdotool

# utime + stime of the process, all its threads together, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$e2e_app_pid/stat"; }

e2e_launch "$build/gamedata" "$build/bible-quiz"
e2e_window
sleep 2  # past the picture's loading and the pause before the prompt
kill -0 "$e2e_app_pid" 2>/dev/null || e2e_fail "the game ended: $(head -c 500 "$e2e_tmp/app.err")"
before=$(cpu_ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu_ticks)
end=$(date +%s.%N)
kill -0 "$e2e_app_pid" 2>/dev/null || e2e_fail "the game ended while it was measured"

awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v hz="$(getconf CLK_TCK)" 'BEGIN {
  pct = 100 * (a - b) / hz / (e - s)
  printf "idle CPU at the title: %.1f%% of one core (target under 1%%)\n", pct
  exit !(pct < 1)
}'
