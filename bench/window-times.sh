#!/usr/bin/env bash
# The window's times and memory under Xvfb with a window manager, each beside the floor's: a
# minimal SDL2 program drawing the same way (bq-window-floor), measured in the same run.
#   - key to frame at 640x480, 1280x960, 1920x1440 and full screen at 2560x1440, 2560x1600 and
#     1920x1080: a gameboard game (bq-window-bench keys SIZE) and the floor's keys
#     (bq-window-floor keys SIZE), RUNS times over, with the peak resident size of each run,
#     and apart the game's keys that change the whole screen; the game opens at the windowed
#     size measured, as a player's second game does, and once more at 640x480 as a first game;
#   - start-up to the first frame (hyperfine over the whole process, both programs);
#   - the floor's idle CPU while it blinks a cursor at the game's rate.
# Usage: bench/window-times.sh BUILD_DIR [RESULTS_FILE]
#   RESULTS_FILE gets one "key value" a line; the game's keys at 1280x960 go beside it as
#   RESULTS_FILE.keys. RUNS (3), STARTUP_RUNS (30) and IDLE_SECONDS (10) change the counts.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"

build=$(realpath "${1:?usage: window-times.sh BUILD_DIR [RESULTS_FILE]}")
results=${2:-$e2e_tmp/results}
game=$build/bench/bq-window-bench
floor=$build/bench/bq-window-floor
runs=${RUNS:-3}
startup_runs=${STARTUP_RUNS:-30}
seconds=${IDLE_SECONDS:-10}
if [ ! -x "$game" ] || [ ! -x "$floor" ]; then e2e_fail "$game or $floor is not built"; fi
e2e_need hyperfine openbox
: >"$results"
: >"$results.keys"
cd "$build/gamedata" || exit 1

wm_pid=
# A private X server of size $1 with openbox managing its windows.
start_desktop() {
  rm -f "$e2e_tmp/display"  # the last server's number
  e2e_start_xvfb "$1" || e2e_fail "cannot start Xvfb"
  openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  e2e_fail "openbox did not start: $(head -c 300 "$e2e_tmp/openbox.log")"
}
stop_desktop() {
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
  kill "$e2e_xvfb_pid" 2>/dev/null
  wait "$e2e_xvfb_pid" 2>/dev/null
  e2e_xvfb_pid=
}

# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
stat_line() { # name file-of-numbers: median, 95th percentile, slowest
  sort -n "$2" | awk -v n="$1" '{ v[NR] = $1 } END {
    printf "%s.median_ms %.2f\n%s.p95_ms %.2f\n%s.max_ms %.2f\n%s.samples %d\n", n, NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, n, v[int(NR * 0.95 + 0.999)], n, v[NR], n, NR }'
}

# The game's keys that change the whole screen (the rest move a cursor or type a letter).
whole_screen='^(title to registration|game choice to board|board to question|feedback to journey board|journey board to board|board new round \(F2\)|quit prompt \(y\) to results)$'

# Key to frame and memory, at one size, for one program: $1 game|floor, $2 size, $3 run, $4 the
# label its figures go under (the size unless given), $5 "first" for a game played for the first
# time. Otherwise the game opens where a player left it last time: each run has a state folder of
# its own, holding the windowed size measured (full screen keeps none).
measure_keys() {
  local who=$1 size=$2 run=$3 label=${4:-$2}
  local out=$e2e_tmp/$who.$label.$run program=$game state=$e2e_tmp/state.$label.$run
  [ "$who" = floor ] && program=$floor
  mkdir -p "$state/bible-quiz"
  if [ "$who" = game ] && [ "${5:-}" != first ] && [ "$size" != fullscreen ]; then
    echo "$size" >"$state/bible-quiz/window-size"
  fi
  XDG_STATE_HOME=$state timeout 300 "$program" keys "$size" >"$out" 2>"$out.err" ||
    e2e_fail "$who keys at $label failed: $(head -c 500 "$out.err")"
  awk -F'\t' '$1 == "key" { print $3 }' "$out" >>"$e2e_tmp/$who.$label.all"
  awk -F'\t' '$1 == "key" { print $3 }' "$out" | median >>"$e2e_tmp/$who.$label.medians"
  awk '$1 == "memory" { print $2 }' "$out" >>"$e2e_tmp/$who.$label.memory"
  [ "$who" = game ] || return 0
  awk -F'\t' -v re="$whole_screen" '$1 == "key" && $2 ~ re { print $3 }' "$out" \
    >>"$e2e_tmp/game.$label.whole"
  [ "$label" = 1280x960 ] && grep $'^key\t' "$out" >>"$results.keys"
  return 0
}
summarise() { # who label
  local key=keys.$2.$1
  {
    stat_line "$key" "$e2e_tmp/$1.$2.all"
    [ "$1" = game ] && stat_line "$key.whole" "$e2e_tmp/game.$2.whole"
    sort -n "$e2e_tmp/$1.$2.medians" | awk -v k="$key" 'NR == 1 { lo = $1 } { hi = $1 } END {
      printf "%s.run_median_min_ms %.2f\n%s.run_median_max_ms %.2f\n", k, lo, k, hi }'
    echo "memory.$2.$1.kib $(median <"$e2e_tmp/$1.$2.memory")"
    sort -n "$e2e_tmp/$1.$2.memory" | awk -v k="memory.$2.$1" 'NR == 1 { lo = $1 } { hi = $1 } END {
      printf "%s.min_kib %d\n%s.max_kib %d\n", k, lo, k, hi }'
  } >>"$results"
}

# Windowed sizes on a desktop larger than the largest; full screen on 16:9 and 16:10 monitors,
# whose 4:3 pictures are a whole multiple of the screen's width or not. The game and the floor
# take turns, so that both see the same load.
start_desktop 2560x1600
for run in $(seq "$runs"); do
  for size in 640x480 1280x960 1920x1440; do
    measure_keys game "$size" "$run"
    measure_keys floor "$size" "$run"
  done
  # The first game of all, whose window opens at 1280x960 before the player makes it smaller.
  measure_keys game 640x480 "$run" first640x480 first
done
stop_desktop
full_screens=(2560x1440 2560x1600 1920x1080)
for monitor in "${full_screens[@]}"; do
  start_desktop "$monitor"
  for run in $(seq "$runs"); do
    measure_keys game fullscreen "$run" "full$monitor"
    measure_keys floor fullscreen "$run" "full$monitor"
  done
  stop_desktop
done
summarise game first640x480
for size in 640x480 1280x960 1920x1440 "${full_screens[@]/#/full}"; do
  summarise game "$size"
  summarise floor "$size"
  awk -v s="$size" '$1 == "keys." s ".game.median_ms" { g = $2 } $1 == "keys." s ".floor.median_ms" { f = $2 }
    $1 == "keys." s ".game.max_ms" { m = $2 }
    END { printf "key to frame at %s: median %.2f ms (slowest %.1f), floor %.2f ms\n", s, g, m, f }' "$results"
done

# Start-up and the floor's blinking, at the game's default size.
start_desktop 1280x1024
hyperfine -N --warmup 3 --runs "$startup_runs" --export-json "$e2e_tmp/startup.json" \
  "$game startup" "$floor startup" >/dev/null || e2e_fail "hyperfine could not time the start-up"
# hyperfine's JSON: one result per command, in order, times in seconds.
awk -F'[:,]' '
  /"mean"/ { mean[++m] = $2 } /"stddev"/ { sd[++s] = $2 } /"median"/ { med[++d] = $2 }
  /"min"/ { lo[++l] = $2 } /"max"/ { hi[++h] = $2 }
  END {
    split("game floor", who, " ")
    for (i = 1; i <= 2; i++)
      printf "startup.%s.mean_ms %.1f\nstartup.%s.stddev_ms %.1f\nstartup.%s.median_ms %.1f\nstartup.%s.min_ms %.1f\nstartup.%s.max_ms %.1f\n",
        who[i], mean[i] * 1000, who[i], sd[i] * 1000, who[i], med[i] * 1000, who[i], lo[i] * 1000, who[i], hi[i] * 1000
  }' "$e2e_tmp/startup.json" >>"$results"
echo "startup.runs $startup_runs" >>"$results"
# Where the game's time goes, from main: the window open, the title drawn, its frame shown.
for _ in $(seq 10); do "$game" startup; done >"$e2e_tmp/phases"
for field in 2:window 4:title_drawn 6:frame; do
  echo "startup.main_to_${field#*:}_ms $(awk -v f="${field%%:*}" '{ print $f }' "$e2e_tmp/phases" | median)"
done >>"$results"
awk '$1 ~ /^startup\.(game|floor)\.median_ms$/ { printf "start-up to the first frame, %s: median %s ms\n", $1, $2 }' "$results"

"$floor" blink &
blinker=$!
sleep 1
hz=$(getconf CLK_TCK)
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
perf_pid=
if perf stat -e task-clock true >/dev/null 2>&1; then
  perf stat -x, -e task-clock,context-switches -p "$blinker" -o "$e2e_tmp/blink.perf" \
    sleep "$seconds" 2>/dev/null &
  perf_pid=$!
fi
t0=$(ticks "$blinker") s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks "$blinker") s1=$(date +%s.%N)
[ -n "$perf_pid" ] && wait "$perf_pid"
kill "$blinker" 2>/dev/null
wait "$blinker" 2>/dev/null
awk -v t="$((t1 - t0))" -v hz="$hz" -v s="$s0" -v e="$s1" -v f="$e2e_tmp/blink.perf" 'BEGIN {
  d = e - s
  printf "idle.floorblink.cpu %.2f\n", 100 * t / hz / d
  while ((getline l < f) > 0) {
    split(l, c, ",")
    if (c[3] == "task-clock") printf "idle.floorblink.taskclock %.3f\n", (c[1] + 0) / 10 / d
    if (c[3] == "context-switches") printf "idle.floorblink.wakeups %.1f\n", (c[1] + 0) / d
  }
}' >>"$results"
stop_desktop
exit 0
