#!/usr/bin/env bash
# Takes every performance figure of the game and writes them beside their targets, with the
# machine they were taken on and how, to docs/performance.md (make perf).
# Usage: bench/perf-report.sh BUILD_DIR [OUTPUT]   (BUILD_DIR a Release build)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:?usage: perf-report.sh BUILD_DIR [OUTPUT]}")
out=${2:-$root/docs/performance.md}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/bq-perf.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
results=$tmp/results
: >"$results"
status=0

echo "== render and engine benchmarks (Google Benchmark)"
"$build/bench/bq-bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$tmp/bench.csv" --benchmark_out_format=csv | grep -E '_median|^Benchmark|^---' ||
  status=1
# Medians in milliseconds: "bench.NAME_ms VALUE".
awk -F, '$1 ~ /_median"$/ {
  name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
  t = $3; u = $5
  ms = u == "ns" ? t / 1e6 : u == "us" ? t / 1e3 : u == "ms" ? t : t * 1e3
  printf "bench.%s_ms %.4f\n", name, ms
}' "$tmp/bench.csv" >>"$results"

echo "== idle CPU at every wait, and memory (the real window under Xvfb)"
"$root/bench/idle-cpu.sh" "$build" "$tmp/idle" || status=1
cat "$tmp/idle" >>"$results"

echo "== start-up and key to frame (the real window under Xvfb)"
"$root/bench/window-times.sh" "$build" "$tmp/window" || status=1
cat "$tmp/window" >>"$results"

val() { awk -v k="$1" '$1 == k { print $2; found = 1 } END { if (!found) print "n/a" }' "$results"; }
# "met" or "**missed**": $1 the figure, $2 the limit it must stay under.
verdict() { awk -v v="$1" -v l="$2" 'BEGIN { print (v != "n/a" && v + 0 < l + 0) ? "met" : "**missed**" }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
fmt() { awk -v v="$1" -v d="$2" 'BEGIN { if (v == "n/a") print v; else printf "%." d "f", v }'; }

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
mem=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
os=$(. /etc/os-release 2>/dev/null && echo "$PRETTY_NAME")
sdl=$(dpkg-query -W -f='${Version}' libsdl2-2.0-0 2>/dev/null || echo unknown)
perf_note="perf stat's software counters (task-clock, context-switches) work here"
perf stat -e task-clock true >/dev/null 2>&1 || perf_note="perf stat does not work here: the kernel's figures stand alone"
hw_counters="unsupported (no hardware counters in this machine)"
perf stat -e instructions true 2>&1 | grep -q 'not supported' || hw_counters="supported"
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)

idle_row() {
  local key=$1 what=$2 pct
  pct=$(val "idle.$key.cpu")
  echo "| $what | $(fmt "$pct" 2) % | $(fmt "$(val "idle.$key.taskclock")" 2) % | $(fmt "$(val "idle.$key.wakeups")" 1) | $(fmt "$(val "idle.$key.xserver")" 2) % | under 1 % | $(verdict "$pct" 1) |"
}
bench_row() {
  local name=$1 what=$2 limit=$3 ms
  ms=$(val "bench.${name}_ms")
  if [ -n "$limit" ]; then
    echo "| $what | $(fmt "$ms" 3) ms | under $limit ms | $(verdict "$ms" "$limit") |"
  else
    echo "| $what | $(fmt "$ms" 3) ms | (for comparison) | |"
  fi
}
key_rows() {
  awk -F'\t' '
    { if (!($2 in n)) order[++kinds] = $2; c = ++n[$2]; v[$2, c] = $3 + 0 }
    END {
      for (i = 1; i <= kinds; i++) {
        k = order[i]; c = n[k]
        for (a = 2; a <= c; a++) {  # the samples of one key, in order
          x = v[k, a]; for (b = a - 1; b >= 1 && v[k, b] > x; b--) v[k, b + 1] = v[k, b]; v[k, b + 1] = x
        }
        printf "| %s | %d | %.1f ms | %.1f ms | %s |\n", k, c, v[k, int((c + 1) / 2)], v[k, c], v[k, c] < 16.7 ? "met" : "**missed**"
      }
    }' "$tmp/window.keys"
}

startup_max=$(val startup.max_ms)
keys_max=$(val keys.max_ms)
hwm=$(val memory.vmhwm_kb)
maxrss=$(val memory.maxrss_kb)
game_ms=$(val bench.automaticGameShippedBank_ms)
game_right_ms=$(val bench.automaticGameEveryAnswerRight_ms)

{
  cat <<EOF
# Performance

What the game costs while it runs, measured rather than believed. \`make perf\` takes every figure
below and writes this page; the text around the figures lives in \`bench/perf-report.sh\`.

## The machine

Taken on $(date -u '+%Y-%m-%d %H:%M UTC') at commit \`$commit\`:

| | |
|---|---|
| CPU | $cpu, $(nproc) cores as the system sees them |
| memory | $mem |
| system | $os, Linux $(uname -r) |
| SDL | $sdl |
| display | Xvfb, 1280x1024 at 24 bits; the window opens at 1280x960, as on a desktop that size |
| load | $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min averages at the end: other work shares this machine) |
| counters | $perf_note; hardware counters (instructions) $hw_counters |

## The figures

### Waiting for a key

CPU used by the game over 10 s at each kind of wait, all its threads together. The second
column is the same from perf's task-clock, the third how often it woke up; the X server's own
CPU (drawing what the game sent) is beside it for the record, not part of the target.

| wait | CPU (kernel) | CPU (perf) | wake-ups/s | X server | target | |
|---|---|---|---|---|---|---|
$(idle_row title "the title")
$(idle_row players "registration: number of players")
$(idle_row name "registration: a name (blinking cursor)")
$(idle_row choice "the game choice")
$(idle_row question "a question")
$(idle_row feedback "the answer's feedback")
$(idle_row board "the board")
$(idle_row quit "the quit prompt (blinking text)")
$(idle_row journey "the journey board")
$(idle_row results "the results")

### Start-up

| figure | measured | target | |
|---|---|---|---|
| start to the title's first frame, slowest of $(val startup.runs) | $(fmt "$startup_max" 1) ms | under 100 ms | $(verdict "$startup_max" 100) |
| the same, mean ± standard deviation | $(fmt "$(val startup.mean_ms)" 1) ± $(fmt "$(val startup.stddev_ms)" 1) ms | | |
| from main: the window open | $(fmt "$(val startup.main_to_window_ms)" 1) ms | | |
| from main: the title picture drawn | $(fmt "$(val startup.main_to_title_drawn_ms)" 1) ms | | |
| from main: its frame on the screen | $(fmt "$(val startup.main_to_frame_ms)" 1) ms | | |

### Key to screen

From a key event to the frame that shows what it did, over $(val keys.samples) keys of
${KEY_GAMES:-3} gameboard games: median $(fmt "$(val keys.median_ms)" 1) ms, 95th percentile
$(fmt "$(val keys.p95_ms)" 1) ms, slowest $(fmt "$keys_max" 1) ms; target within one display
refresh, 16.7 ms at 60 Hz: $(verdict "$keys_max" 16.7).

| key | keys | median | slowest | under 16.7 ms |
|---|---|---|---|---|
$(key_rows)

### Memory

| figure | measured | target | |
|---|---|---|---|
| peak resident size (VmHWM) through a whole gameboard game | $(mb "$hwm") MiB | under 40 MiB | $(verdict "$(mb "$hwm")" 40) |
| the same from GNU time at the game's end | $(mb "$maxrss") MiB | under 40 MiB | $(verdict "$(mb "$maxrss")" 40) |

### The engine and the frames

Medians of five runs of each Google Benchmark.

| figure | measured | target | |
|---|---|---|---|
| a whole 450-question automatic game, shipped questions | $(fmt "$game_ms" 1) ms | under 500 ms | $(verdict "$game_ms" 500) |
| the same, every answer right (every feedback draws the face) | $(fmt "$game_right_ms" 1) ms | under 500 ms | $(verdict "$game_right_ms" 500) |
$(bench_row textFrame "a text-mode frame rendered" 0.3)
$(bench_row graphicsFrame "a graphics-mode frame rendered" 0.3)
$(bench_row frameCopyFloor "a plain copy of a frame's bytes (the floor)" "")
$(bench_row fullScreenFloodFill "a flood fill of the whole graphics screen" "")
$(bench_row loadTitle "the title's four planes loaded" "")

## Method

- **Idle CPU** (\`bench/idle-cpu.sh\`): the real game, \`bible-quiz\` in the build's data folder,
  in its window under a private Xvfb, played from outside with xdotool as a player would: the
  title, one player, a name, the gameboard game, F10 and "n", a question answered "a", the
  feedback, the journey board, F10 and "y", the results. Each screen is checked to differ from
  the one before (a lost key would measure one screen twice), then the script waits and samples
  utime + stime of \`/proc/PID/stat\` (all threads, ended ones too) over 10 s, while
  \`perf stat -e task-clock,context-switches -p PID\` counts the same 10 s. The journey board is
  measured at its key wait, after its 2 s pause; its answer was not a "BACK TWO" landing.
- **Memory**: at the results, the last screen, \`VmHWM\` of \`/proc/PID/status\`: the peak
  resident size since the start. The game runs under GNU time (\`/usr/bin/time -f %M\`), whose
  figure, taken when it has ended, covers the end as well. 1 MiB = 1024 KiB.
- **Start-up** (\`bench/window-times.sh\`): \`bq-window-bench startup\` is the game's own code and
  window host (the same libraries as \`bible-quiz\`, the same steps as its \`main\`), linked with
  \`-Wl,--wrap=SDL_RenderPresent\` so that it sees every frame the host hands to the display. It
  exits at the first frame after the title's picture is complete (when the game first waits, in
  the pause before the prompt), so hyperfine (\`-N\`, no shell; 3 warm-up runs, then
  $(val startup.runs)) times the process from its start to that frame. The shipped game reads no
  option and no variable of its own; nothing was added to it for this.
- **Key to screen** (\`bench/window-times.sh\`): \`bq-window-bench keys\` plays a gameboard game in
  the window: a second thread waits until the game waits for a key with its screen shown, waits
  20-60 ms more (so keys fall anywhere in the blink and refresh cycles), then pushes the key's
  SDL events (\`SDL_PushEvent\`, which wakes the waiting game through the X server as a real key
  does). The time runs to the return of the \`SDL_RenderPresent\` that shows the screen as it is
  when the game next waits (for a key or in a pause); SDL's software renderer has by then put
  the frame into the X server and synchronised with it.
- **Engine** (\`bench/game_bench.cpp\`): a whole automatic game, title to summary, on the scripted
  host of the tests (virtual time: the game's pauses take none), 450 questions answered "a";
  setting up the folder and reading the script are outside the timing.
- **Frames** (\`bench/render_bench.cpp\`): \`Display::render\` of a full text screen and of a
  full graphics screen into 640x350 RGBA, beside a \`memcpy\` of the same 896,000 bytes.
- Debian's Google Benchmark library says it was built as DEBUG; that concerns its own
  bookkeeping, not the code measured, which is a Release build (\`-O3\`).

## What the figures showed, and what was changed

The first measurement of the window (this machine, before the changes below) gave:

| figure | before | after |
|---|---|---|
| idle CPU at the blinking waits (a name, the quit prompt) | 11-13 % of a core, 500-580 wake-ups/s | about 0.3 %, 8 wake-ups/s |
| idle CPU at the results after the quit prompt | 12 % | 0 % |
| peak resident size | 112 MiB | about 36 MiB |
| key to screen on the board, the question, the feedback | 22-26 ms | 6-10 ms |

- **OpenGL for a few frames a second.** SDL chose its OpenGL renderer; with no graphics card (a
  virtual machine, a server, Xvfb) Mesa renders OpenGL in software with LLVM: 55 MiB of LLVM and
  8 MiB of driver resident, a rendering thread per core, and about 30 ms of CPU for every frame.
  The window host now asks SDL for its software renderer, with no OpenGL behind the window's
  surface either (\`SDL_HINT_RENDER_DRIVER\`, \`SDL_HINT_FRAMEBUFFER_ACCELERATION\`; the variable
  SDL_RENDER_DRIVER still overrides). A full frame at 1280x960 then costs about 5 ms of one core.
- **A blink scaled the whole screen again.** Blinking text and the cursor change the picture
  3.8 times a second, and each time the 640x350 screen was scaled to the window anew. The host
  now keeps the finished picture of each blink phase at the window's size while something
  blinks, and a blink copies one to the window (under 1 ms). The other phase's picture is drawn
  as soon as a blinking screen is shown and no input waits, so that a key never finds the
  window busy with a blink (before that, keys on the blinking screens took up to 21 ms). The
  two pictures are kept for the next blinking screen rather than freed, which would fragment
  the heap.
- **A blink nobody could see.** The quit prompt's colour (28: light red, blinking) stayed the
  console colour, so the results screen after "y" was cleared in blinking blanks, and the window
  redrew it at every blink. A blinking cell with no visible pixels, or in its own background
  colour, no longer counts as blinking (\`Display::hasBlinkingContent\`).
- **Half-drawn frames.** The host showed a changed screen whenever the game polled for keys, and
  the game polls between the steps of drawing a screen; the finished screen then waited a
  refresh interval behind the half-drawn one. Now a poll shows the screen only when drawing has
  gone on for longer than a refresh; otherwise the frame comes when the game waits, at once. A
  frame that only changes the blink phase no longer delays the next one.
- **The pre-scale converted every pixel.** The whole-pixel enlargement went from the frame's
  RGBA to ARGB, which SDL's software renderer does pixel by pixel; it now stays in RGBA.

Still to know: the start-up is dominated by SDL opening the display (about 20 ms, some of it
D-Bus looking for a session bus, which Xvfb runs lack) and by the first frame (about 15-20 ms: the
first full scaling, and the window's shared memory coming into use).
EOF
} >"$out"
echo "wrote $out"
exit $status
