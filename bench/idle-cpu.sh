#!/usr/bin/env bash
# Plays one gameboard game in the real window under Xvfb and, at every kind of key wait, measures
# how much CPU the game uses while it waits: it should sleep. At the end it reads the peak
# resident size of the whole game.
# Usage: bench/idle-cpu.sh BUILD_DIR [RESULTS_FILE]
#   runs BUILD_DIR/bible-quiz in BUILD_DIR/gamedata; RESULTS_FILE gets one "key value" a line.
# Exits 1 when a figure misses its target (under 1% of one core at every wait, under 40 MB).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"

build=$(realpath "${1:?usage: idle-cpu.sh BUILD_DIR [RESULTS_FILE]}")
results=${2:-/dev/null}
seconds=${IDLE_SECONDS:-10}
[ -x "$build/bible-quiz" ] || e2e_fail "$build/bible-quiz is not built"
e2e_start_xvfb 1280x1024 || e2e_fail "cannot start Xvfb"
e2e_need xdotool import compare
: >"$results"
hz=$(getconf CLK_TCK)
perf_ok=0
perf stat -e task-clock true >/dev/null 2>&1 && perf_ok=1

# utime + stime of a process, all its threads together (ended ones too), in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
alive() { kill -0 "$game" 2>/dev/null || e2e_fail "the game ended $1: $(head -c 500 "$e2e_tmp/app.err")"; }

# The game runs under GNU time, which reports its peak resident size when it ends.
(cd "$build/gamedata" && exec /usr/bin/time -f '%M' -o "$e2e_tmp/time.out" "$build/bible-quiz") \
  >"$e2e_tmp/app.out" 2>"$e2e_tmp/app.err" &
timer=$!
# The game is GNU time's child.
child_of() { local pid=; read -r pid _ <"/proc/$1/task/$1/children" 2>/dev/null; echo "$pid"; }
game=
for _ in $(seq 100); do
  game=$(child_of "$timer")
  [ -n "$game" ] && break
  sleep 0.05
done
[ -n "$game" ] || e2e_fail "the game did not start"
e2e_app_pid=$game  # so that the cleanup ends it
e2e_window
xdotool windowfocus "$e2e_wid" 2>/dev/null

shot() { timeout 5 import -window "$e2e_wid" "$e2e_tmp/$1.png" 2>/dev/null; }
previous=
# Checks that the screen is not the one measured before: a key that went astray would measure
# one screen twice.
# Blinking text may be in its dark phase: a few tries.
changed() {
  local differing=0
  for _ in $(seq 10); do
    shot "$1" || e2e_fail "no screenshot of $1"
    [ -z "$previous" ] && break
    differing=$(compare -metric AE -fuzz 5% "$e2e_tmp/$previous.png" "$e2e_tmp/$1.png" null: 2>&1)
    awk -v d="${differing%% *}" 'BEGIN { exit !(d + 0 > 1000) }' && break
    sleep 0.15
  done
  [ -z "$previous" ] || awk -v d="${differing%% *}" 'BEGIN { exit !(d + 0 > 1000) }' ||
    e2e_fail "$1 looks like $previous: a key went astray"
  previous=$1
}

missed=0
# Samples the game (and the X server, which draws what the game presents) for $seconds.
measure() {
  local name=$1 what=$2 g0 x0 g1 x1 t0 t1 perf_pid=
  alive "before $what"
  changed "$name"
  [ $perf_ok = 1 ] && {
    perf stat -x, -e task-clock,context-switches -p "$game" -o "$e2e_tmp/perf.$name" \
      sleep "$seconds" 2>/dev/null &
    perf_pid=$!
  }
  g0=$(cpu_ticks "$game") x0=$(cpu_ticks "$e2e_xvfb_pid") t0=$(date +%s.%N)
  sleep "$seconds"
  g1=$(cpu_ticks "$game") x1=$(cpu_ticks "$e2e_xvfb_pid") t1=$(date +%s.%N)
  [ -n "$perf_pid" ] && wait "$perf_pid"
  alive "while $what was measured"
  local line
  line=$(awk -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v s="$t0" -v e="$t1" -v hz="$hz" \
    -v f="$e2e_tmp/perf.$name" -v n="$name" 'BEGIN {
      d = e - s; task = -1; wakes = -1
      while ((getline l < f) > 0) {
        split(l, c, ",")
        # A counter of threads that never ran is "<not counted>": nothing.
        if (c[3] == "task-clock") task = (c[1] + 0) / 10 / d   # ms over d s, as % of one core
        if (c[3] == "context-switches") wakes = (c[1] + 0) / d
      }
      printf "%s %.2f %.2f %.2f %.1f\n", n, 100 * g / hz / d, 100 * x / hz / d, task, wakes
    }')
  read -r _ pct xpct task wakes <<<"$line"
  echo "idle.$name.cpu $pct" >>"$results"
  echo "idle.$name.xserver $xpct" >>"$results"
  [ "$task" != "-1.00" ] && echo "idle.$name.taskclock $task" >>"$results"
  [ "$wakes" != "-1.0" ] && echo "idle.$name.wakeups $wakes" >>"$results"
  printf '%-34s %5s%% of one core (perf task-clock %s%%, %s wake-ups/s; X server %s%%)\n' \
    "idle CPU at $what:" "$pct" "$task" "$wakes" "$xpct"
  awk -v p="$pct" 'BEGIN { exit !(p < 1) }' || missed=1
}
key() {
  xdotool key --delay 60 "$@"
  sleep 0.7
}

sleep 2  # past the picture's loading and the pause before the prompt
measure title "the title"
key space
measure players "the number of players"
key 1
measure name "a name (blinking cursor)"
xdotool type --delay 60 Ann
key Return
measure choice "the game choice"
key 1
measure board "the board"
key F10
measure quit "the quit prompt (blinking)"
key n
key Insert
measure question "a question"
key a
measure feedback "the answer's feedback"
key space
sleep 2  # the journey board's pause before its key wait
measure journey "the journey board"
key space
key F10
key y
measure results "the results"

hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game/status")
xdotool key space
for _ in $(seq 100); do kill -0 "$timer" 2>/dev/null || break; sleep 0.05; done
wait "$timer"
status=$?
e2e_app_pid=
[ "$status" = 0 ] || e2e_fail "the game did not end cleanly (status $status): $(head -c 500 "$e2e_tmp/app.err")"
maxrss=$(tail -n1 "$e2e_tmp/time.out")
echo "memory.vmhwm_kb $hwm" >>"$results"
echo "memory.maxrss_kb $maxrss" >>"$results"
awk -v h="$hwm" -v m="$maxrss" 'BEGIN {
  printf "peak resident size through the game: VmHWM %.1f MB, GNU time %.1f MB (target under 40 MB)\n",
    h / 1024, m / 1024
  exit !(h < 40 * 1024 && m < 40 * 1024)
}' || missed=1
exit $missed
