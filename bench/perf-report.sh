#!/usr/bin/env bash
# Takes every performance figure of the game and writes them beside their targets, with the
# machine they were taken on and how, to docs/performance.md (make perf).
# Usage: bench/perf-report.sh BUILD_DIR [OUTPUT]   (BUILD_DIR built as make play builds)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:?usage: perf-report.sh BUILD_DIR [OUTPUT]}")
out=${2:-$root/docs/performance.md}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/bq-perf.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
results=$tmp/results
: >"$results"
status=0

# The figures stay in the build folder: REPORT_ONLY=1 writes the page again from them.
kept=$build/perf-results.txt
if [ "${REPORT_ONLY:-}" = 1 ]; then
  cp "$kept" "$results" && cp "$kept.keys" "$tmp/window.keys" || exit 1
else
# A Google Benchmark CSV's medians in milliseconds, as "$1.NAME_ms VALUE" lines of the results.
medians() {
  awk -F, -v prefix="$1" '$1 ~ /_median"$/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    t = $3; u = $5
    ms = u == "ns" ? t / 1e6 : u == "us" ? t / 1e3 : u == "ms" ? t : t * 1e3
    printf "%s.%s_ms %.4f\n", prefix, name, ms
  }' "$2" >>"$results"
}
echo "== render and engine benchmarks (Google Benchmark)"
"$build/bench/bq-bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$tmp/bench.csv" --benchmark_out_format=csv | grep -E '_median|^Benchmark|^---' ||
  status=1
medians bench "$tmp/bench.csv"

# Google Benchmark's CSV holds one set of counters: the import's (its sizes) go to a file of their
# own.
for part in "check ^(giveaways|checkCommand)/" "import ^gift"; do
  echo "== quizpack ${part%% *} (Google Benchmark)"
  "$build/bench/bq-quizpack-bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_filter="${part#* }" --benchmark_out="$tmp/quizpack.csv" \
    --benchmark_out_format=csv | grep -E '_median|^Benchmark|^---' || status=1
  medians quizpack "$tmp/quizpack.csv"
done

echo "== quizpack build, dump, export and import beside a copy of the file (hyperfine)"
"$root/bench/quizpack-times.sh" "$build" "$results" || status=1

echo "== idle CPU at every wait, and memory (the real window under Xvfb)"
"$root/bench/idle-cpu.sh" "$build" "$tmp/idle" || status=1
cat "$tmp/idle" >>"$results"

echo "== key to frame, memory and start-up beside the floor (the real window under Xvfb)"
"$root/bench/window-times.sh" "$build" "$tmp/window" || status=1
cat "$tmp/window" >>"$results"
cp "$results" "$kept"
cp "$tmp/window.keys" "$kept.keys"
fi

val() { awk -v k="$1" '$1 == k { print $2; found = 1 } END { if (!found) print "n/a" }' "$results"; }
# "met" or "**missed**": $1 the figure, $2 the limit it must stay under.
verdict() { awk -v v="$1" -v l="$2" 'BEGIN { print (v != "n/a" && v + 0 < l + 0) ? "met" : "**missed**" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "n/a" || b == "n/a" || b + 0 == 0) print "n/a"; else printf "%.2f", a / b }'; }
mb() { awk -v k="$1" 'BEGIN { if (k == "n/a") print k; else printf "%.1f", k / 1024 }'; }
fmt() { awk -v v="$1" -v d="$2" 'BEGIN { if (v == "n/a") print v; else printf "%." d "f", v }'; }

# The check's rows: time, growth beside the size before, and the 10 s target at 60,000.
quizpack_rows() {
  local prev_n="" prev_g="" prev_c="" n g c gg cg target
  for n in 800 8000 60000; do
    g=$(val "quizpack.giveaways/${n}_ms") c=$(val "quizpack.checkCommand/${n}_ms")
    gg="" cg=""
    if [ -n "$prev_n" ]; then
      gg=$(awk -v a="$g" -v b="$prev_g" -v n="$n" -v p="$prev_n" 'BEGIN { if (a == "n/a" || b == "n/a") print "n/a"; else printf "%.2f", log(a / b) / log(n / p) }')
      cg=$(awk -v a="$c" -v b="$prev_c" -v n="$n" -v p="$prev_n" 'BEGIN { if (a == "n/a" || b == "n/a") print "n/a"; else printf "%.2f", log(a / b) / log(n / p) }')
    fi
    target=""
    [ "$n" = 60000 ] && target="under 10 s: $(verdict "$c" 10000)"
    printf '| %s | %s ms | %s | %s ms | %s | %s |\n' "$n" "$(fmt "$g" 0)" "$gg" "$(fmt "$c" 0)" "$cg" "$target"
    prev_n=$n prev_g=$g prev_c=$c
  done
}

# The GIFT import's rows: each shape of file at 400 KB (or 1 MB) and at the 16 MB a file may be.
gift_rows() {
  local shape small desc name small_ms big_ms growth
  for shape in "giftBank 1048576 a bank of ordinary questions" \
    "giftRightAnswers 409600 one question of {=a=a=a...}" \
    "giftWrongAnswers 409600 one question of ~a repeated" \
    "giftAmpersandsAndTags 409600 one question of & and < repeated"; do
    read -r name small desc <<<"$shape"
    small_ms=$(val "quizpack.$name/${small}_ms") big_ms=$(val "quizpack.$name/16777216_ms")
    growth=$(awk -v a="$big_ms" -v b="$small_ms" -v n=16777216 -v p="$small" 'BEGIN { if (a == "n/a" || b == "n/a") print "n/a"; else printf "%.2f", log(a / b) / log(n / p) }')
    printf '| %s | %s ms | %s ms | %s | under 10 s: %s |\n' "$desc" "$(fmt "$small_ms" 1)" \
      "$(fmt "$big_ms" 0)" "$growth" "$(verdict "$big_ms" 10000)"
  done
}

# quizpack's commands that need no Bible, each beside a plain copy of the file it reads.
tools_rows() {
  local copy row name what ms
  copy=$(val tools.copy.median_ms)
  for row in "build|\`quizpack build cat1.csv cat1.dat\`" "copy|\`cp cat1.csv\` (the floor)" \
    "synced_copy|\`dd conv=fsync\` of cat1.csv (a copy synced to disk)" \
    "start|\`quizpack --version\`" "dump|\`quizpack dump cat1.dat\`" \
    "export|\`quizpack export --format gift cat1.csv\`" \
    "import|\`quizpack import --format gift\` of that export"; do
    IFS='|' read -r name what <<<"$row"
    ms=$(val "tools.$name.median_ms")
    printf '| %s | %s ms | %s |' "$what" "$(fmt "$ms" 2)" "$(ratio "$ms" "$copy")"
    if [ "$name" = build ]; then
      printf ' %s (%s-%s) | within 3x: %s |\n' "$(fmt "$(val tools.build_to_copy.ratio)" 2)" \
        "$(fmt "$(val tools.build_to_copy.ratio_min)" 2)" "$(fmt "$(val tools.build_to_copy.ratio_max)" 2)" \
        "$(verdict "$(val tools.build_to_copy.ratio)" 3)"
    else
      printf ' | |\n'
    fi
  done
}

tools_note() {
  [ "$(verdict "$(val tools.build_to_copy.ratio)" 3)" = met ] && return
  echo
  echo "Missed: the copy neither checks a question nor writes safely, where \`build\` does both;"
  echo "where its time goes is below."
}

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
mem=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
os=$(. /etc/os-release 2>/dev/null && echo "$PRETTY_NAME")
sdl=$(dpkg-query -W -f='${Version}' libsdl2-2.0-0 2>/dev/null || echo unknown)
perf_note="perf stat's software counters (task-clock, context-switches) work here"
perf stat -e task-clock true >/dev/null 2>&1 || perf_note="perf stat does not work here: the kernel's figures stand alone"
hw_counters="unsupported (no hardware counters in this machine)"
perf stat -e instructions true 2>&1 | grep -q 'not supported' || hw_counters="supported"
# The commit measured, named so that the name lasts: a branch's own commits get new names when
# it is rebased onto main, so the figures name the commit of main they stand on, and the branch.
commit="commit \`$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)\`"
if base=$(git -C "$root" merge-base HEAD main 2>/dev/null) &&
  [ "$base" != "$(git -C "$root" rev-parse HEAD)" ]; then
  commit="commit \`$(git -C "$root" rev-parse --short "$base")\` of main with the changes of branch $(git -C "$root" rev-parse --abbrev-ref HEAD)"
fi
sizes="640x480 1280x960 1920x1440 full2560x1440 full2560x1600 full1920x1080"
size_name() { case $1 in full*) echo "full screen, ${1#full}" ;; *) echo "$1" ;; esac; }
bench_size() { local s=${1#full}; echo "${s/x//}"; }
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")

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
key_table() {
  local s g f r w wr game whole floor spread target
  for s in $sizes; do
    g=$(val "keys.$s.game.median_ms") f=$(val "keys.$s.floor.median_ms") r=$(ratio "$g" "$f")
    w=$(val "keys.$s.game.whole.median_ms") wr=$(ratio "$w" "$f")
    game="$(fmt "$g" 2) ms ($(fmt "$(val "keys.$s.game.run_median_min_ms")" 2)-$(fmt "$(val "keys.$s.game.run_median_max_ms")" 2))"
    whole="$(fmt "$w" 2) ms / $(fmt "$(val "keys.$s.game.whole.max_ms")" 1) ms"
    floor="$(fmt "$f" 2) ms ($(fmt "$(val "keys.$s.floor.run_median_min_ms")" 2)-$(fmt "$(val "keys.$s.floor.run_median_max_ms")" 2))"
    spread="$(fmt "$(val "keys.$s.game.p95_ms")" 1) / $(fmt "$(val "keys.$s.game.max_ms")" 1) ms | $(fmt "$(val "keys.$s.floor.p95_ms")" 1) / $(fmt "$(val "keys.$s.floor.max_ms")" 1) ms"
    target="medians within 1.5x: $(verdict "$r" 1.5), $(verdict "$wr" 1.5); slowest within 16.7 ms: $(verdict "$(val "keys.$s.game.max_ms")" 16.7)"
    echo "| $(size_name "$s") | $game | $whole | $floor | $r / $wr | $spread | $target |"
  done
}
frame_table() {
  local s b g c r
  for s in $sizes; do
    b=$(bench_size "$s")
    g=$(val "bench.windowFrame/${b}_ms") c=$(val "bench.windowFrameCopy/${b}_ms") r=$(ratio "$g" "$c")
    echo "| $(size_name "$s") | $(fmt "$g" 2) ms | $(fmt "$c" 2) ms | $r | $(verdict "$r" 2) |"
  done
}
# Why a size misses the full frame's target, where it does.
frame_notes() {
  local s b g c r render
  render=$(val bench.graphicsFrame_ms)
  for s in $sizes; do
    b=$(bench_size "$s")
    g=$(val "bench.windowFrame/${b}_ms") c=$(val "bench.windowFrameCopy/${b}_ms") r=$(ratio "$g" "$c")
    [ "$(verdict "$r" 2)" = met ] && continue
    echo
    echo "Missed at $(size_name "$s"): rendering the emulated 640x350 screen, which every changed"
    echo "frame needs whatever the window's size, takes $(fmt "$render" 2) ms by itself, $(ratio "$render" "$c")x a plain"
    echo "copy of a frame this small; scaling it into the window takes the other $(awk -v g="$g" -v r="$render" 'BEGIN { printf "%.2f", g - r }') ms."
  done
}
# Why the keys miss their targets, where they do.
key_notes() {
  local s w f wr slowest floor_slowest missed_median='' missed_slowest=''
  for s in $sizes; do
    w=$(val "keys.$s.game.whole.median_ms") f=$(val "keys.$s.floor.median_ms") wr=$(ratio "$w" "$f")
    [ "$(verdict "$wr" 1.5)" = met ] || missed_median="$missed_median, $(size_name "$s") ($wr)"
    slowest=$(val "keys.$s.game.max_ms") floor_slowest=$(val "keys.$s.floor.max_ms")
    [ "$(verdict "$slowest" 16.7)" = met ] ||
      missed_slowest="$missed_slowest, $(size_name "$s") ($(fmt "$slowest" 1) ms; the floor's slowest $(fmt "$floor_slowest" 1) ms)"
  done
  if [ -n "$missed_median" ]; then
    echo
    echo "Missed, the whole-screen keys' medians at ${missed_median#, }: the floor answers a key by"
    echo "filling its surface, where such a key of the game first runs the screen's own drawing (the"
    echo "texts, boxes and pictures of a board, a question or the journey board, into the emulated"
    echo "PC), then renders the 640x350 picture ($(fmt "$(val bench.graphicsFrame_ms)" 2) ms for a graphics screen) and scales it (the"
    echo "full frames below); at every size it is within 16.7 ms by a wide margin. Where the time"
    echo "went, from profiles of the keys into a question, into the journey board and back (mean"
    echo "times, taken by hand on 2026-12-21 while other builds shared the machine): at 640x480 a key"
    echo "took 1.28 ms, of it 0.50 ms sending the rows (SDL_UpdateWindowSurfaceRects and its sync, what"
    echo "the floor's own key mostly is, 0.55 ms in all), 0.27 ms rendering and comparing the changed"
    echo "rows, 0.14 ms scaling them and 0.37 ms the game's drawing and its waking on the key: the"
    echo "game's own work alone is as long as the floor's whole key. In full screen at 2560x1600 (a"
    echo "picture of 2133x1600, whose columns are blended) a key took 6.5 ms: 2.0 ms scaling (the"
    echo "column blend, then 13.6 MB written), 2.9 ms the X server taking the frame, 0.27 ms"
    echo "rendering; the floor's whole key is the X server's part alone. At 1920x1080 (1440x1080) the"
    echo "scaler's column blend is likewise the difference."
  fi
  if [ -n "$missed_slowest" ]; then
    echo
    echo "Missed, the slowest key at ${missed_slowest#, }: single keys of three runs, with the"
    echo "floor's own slowest as long or longer in the same run at some size: the machine's load"
    echo "($(cut -d' ' -f1-3 /proc/loadavg)) preempts both programs now and then."
  fi
}
memory_table() {
  local s g f r target
  for s in $sizes; do
    g=$(val "memory.$s.game.kib") f=$(val "memory.$s.floor.kib") r=$(ratio "$g" "$f")
    target="within 1.3x: $(verdict "$r" 1.3)"
    echo "| $(size_name "$s") | $(mb "$g") MiB ($(mb "$(val "memory.$s.game.min_kib")")-$(mb "$(val "memory.$s.game.max_kib")")) | $(mb "$f") MiB | $r | $target |"
  done
  g=$(val memory.first640x480.game.kib) f=$(val memory.640x480.floor.kib)
  echo "| 640x480, the first game | $(mb "$g") MiB ($(mb "$(val memory.first640x480.game.min_kib)")-$(mb "$(val memory.first640x480.game.max_kib)")) | $(mb "$f") MiB | $(ratio "$g" "$f") | for the record |"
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
        printf "| %s | %d | %.2f ms | %.1f ms |\n", k, c, v[k, int((c + 1) / 2)], v[k, c]
      }
    }' "$tmp/window.keys"
}

startup_game=$(val startup.game.median_ms)
startup_floor=$(val startup.floor.median_ms)
startup_ratio=$(ratio "$startup_game" "$startup_floor")
game_ms=$(val bench.automaticGameShippedBank_ms)
game_right_ms=$(val bench.automaticGameEveryAnswerRight_ms)
blink_floor=$(val idle.floorblink.cpu)
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a + 0 > b + 0) ? a : b }'; }
blink_wakes=$(larger "$(val idle.name.wakeups)" "$(val idle.quit.wakeups)")
blink_task=$(larger "$(val idle.name.taskclock)" "$(val idle.quit.taskclock)")
blink_note() {
  [ "$(verdict "$blink_task" "$(awk -v f="$(val idle.floorblink.taskclock)" 'BEGIN { print f * 1.1 + 0.005 }')")" = met ] && return
  echo
  echo "Missed on CPU: at each blink the game renders the blinking rows from their cells and scales"
  echo "them into the window, where the floor only fills a rectangle; it wakes as often as the floor"
  echo "and stays under $(awk -v t="$blink_task" 'BEGIN { printf "%.1f", t + 0.05 }') % of a core."
}
# Whatever another part of the project keeps at the end of the page stays there.
web_section=
# The sections measured otherwise (CI's time, by hand; the web page's, by make perf-web) are kept.
[ -f "$out" ] && web_section=$(sed -n '/^## \(CI on two cores\|The web page\)$/,$p' "$out")

{
  cat <<EOF
# Performance

What the game costs while it runs, measured rather than believed, and beside what the machine
can do: every window figure stands next to the same figure of a minimal SDL2 program (the
floor, \`bench/window_floor.cpp\`) taken in the same run, with their ratio. \`make perf\` takes
every figure below and writes this page; the text around the figures lives in
\`bench/perf-report.sh\`.

## The machine

Taken on $(date -u '+%Y-%m-%d %H:%M UTC') at $commit:

| | |
|---|---|
| CPU | $cpu, $(nproc) cores as the system sees them |
| memory | $mem |
| system | $os, Linux $(uname -r) |
| SDL | $sdl |
| display | Xvfb at 24 bits with openbox as the window manager: 2560x1600 for the windowed sizes, 2560x1440, 2560x1600 and 1920x1080 for full screen, 1280x1024 for the start-up; the idle figures at 1280x1024 without a window manager |
| build | $build_type, as \`make play\` builds the game (\`-O2\`, the level Debian's packages build at too) |
| load | $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min averages at the end: other work shares this machine, so absolute times drift; the ratios, taken in one run, are the figures to judge) |
| counters | $perf_note; hardware counters (instructions) $hw_counters |

## The figures

### Key to changed frame

From a key event to the frame that shows what it did. The game: every key of a gameboard game
(title, registration, board, quit prompt, questions, feedback, journey board, results),
${RUNS:-3} games at each size. The floor: 60 keys, each changing the whole frame, ${RUNS:-3}
times. Medians over all keys, with the spread of the runs' own medians in brackets; then the
median and the slowest of the keys that change the whole screen (the title's end, the board
drawn, a question's arrival, the journey board and back, a new round with F2, the results),
the ratios of both medians to the floor's, the 95th percentile and the slowest key.

| window | game, every key | game, whole-screen keys: median / slowest | floor | ratio: every key / whole screen | game 95 % / slowest | floor 95 % / slowest | target |
|---|---|---|---|---|---|---|---|
$(key_table)
$(key_notes)

The game's keys at 1280x960, by kind (all runs):

| key | keys | median | slowest |
|---|---|---|---|
$(key_rows)

### A changed full frame

What a whole new screen costs the game at each window size (the emulated screen rendered, the
bars cleared and the picture scaled into the window's pixels), beside a plain copy of a frame of
the window's size: medians of five runs of each Google Benchmark.

| window | full frame | plain copy | ratio | within 2x |
|---|---|---|---|---|
$(frame_table)
$(frame_notes)

### Memory

Peak resident size (VmHWM) of each key run above, the median of the runs with their spread. The
game's window opens at the size its player left it at last time (kept in the player's state
folder), here the windowed size measured; full screen, and a first game, open at 1280x960 and are
then put at their size, as a player would. The first game's peak is that larger window's.

| window | game | floor | ratio | target |
|---|---|---|---|---|
$(memory_table)

### Start-up

From the start of the process to its first frame on the screen (for the game: the title's),
hyperfine over $(val startup.runs) runs of each, in one run, at 1280x960.

| figure | game | floor | ratio | target |
|---|---|---|---|---|
| median | $(fmt "$startup_game" 1) ms | $(fmt "$startup_floor" 1) ms | $startup_ratio | within 1.2x: $(verdict "$startup_ratio" 1.2) |
| mean ± standard deviation | $(fmt "$(val startup.game.mean_ms)" 1) ± $(fmt "$(val startup.game.stddev_ms)" 1) ms | $(fmt "$(val startup.floor.mean_ms)" 1) ± $(fmt "$(val startup.floor.stddev_ms)" 1) ms | | |
| fastest / slowest | $(fmt "$(val startup.game.min_ms)" 1) / $(fmt "$(val startup.game.max_ms)" 1) ms | $(fmt "$(val startup.floor.min_ms)" 1) / $(fmt "$(val startup.floor.max_ms)" 1) ms | | |

Where the game's time goes, from its \`main\` (medians of 10 runs): SDL started and the window
created at $(fmt "$(val startup.main_to_window_ms)" 1) ms, the title picture drawn at
$(fmt "$(val startup.main_to_title_drawn_ms)" 1) ms, its frame on the screen at
$(fmt "$(val startup.main_to_frame_ms)" 1) ms. The window is shown with that first frame, so
mapping it (which the window manager takes part in) falls between the last two; nothing is
presented before it.

### Waiting for a key

CPU used by the game over ${IDLE_SECONDS:-10} s at each kind of wait, all its threads together. The second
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

At the blinking waits the game wakes $(fmt "$(val idle.name.wakeups)" 1) and $(fmt "$(val idle.quit.wakeups)" 1) times a second and uses
$(fmt "$(val idle.name.taskclock)" 2) % and $(fmt "$(val idle.quit.taskclock)" 2) % of a core (perf's task-clock); the floor blinking a band one
text row high across its 1280x960 window at the same rate (what the game sends for a blinking
row) wakes $(fmt "$(val idle.floorblink.wakeups)" 1) times a second and uses $(fmt "$(val idle.floorblink.taskclock)" 3) % (kernel: $(fmt "$blink_floor" 2) %). Target, no more
than the floor: wake-ups $(verdict "$blink_wakes" "$(awk -v f="$(val idle.floorblink.wakeups)" 'BEGIN { print f * 1.1 + 0.5 }')"), CPU $(verdict "$blink_task" "$(awk -v f="$(val idle.floorblink.taskclock)" 'BEGIN { print f * 1.1 + 0.005 }')").
$(blink_note)

The peak resident size of this whole game (played at 1280x960, with no window manager) was
$(mb "$(val memory.vmhwm_kb)") MiB (VmHWM), $(mb "$(val memory.maxrss_kb)") MiB from GNU time.

### The engine

Medians of five runs of each Google Benchmark.

| figure | measured | target | |
|---|---|---|---|
| a whole 450-question automatic game, shipped questions | $(fmt "$game_ms" 1) ms | under 500 ms | $(verdict "$game_ms" 500) |
| the same, every answer right (every feedback draws the face) | $(fmt "$game_right_ms" 1) ms | under 500 ms | $(verdict "$game_right_ms" 500) |
$(bench_row textFrame "a text-mode screen rendered (640x350)" 0.3)
$(bench_row graphicsFrame "a graphics-mode screen rendered (640x350)" 0.3)
$(bench_row frameCopyFloor "a plain copy of a 640x350 frame's bytes" "")
$(bench_row fullScreenFloodFill "a flood fill of the whole graphics screen" "")
$(bench_row loadTitle "the title's four planes loaded" "")

### quizpack check

\`quizpack check\` over banks of 800 questions (the shipped bank), 8,000 and 60,000 (copies of it
in files of 160, each copy's names and chapters its own), without the KJV; medians of three runs.
Growth is the power of the questions that the time grows with, from the size before: 1.0 is
linear, 2.0 the square (the pair loops this search replaced took 4, 18, 83 and 331 s at 2,500,
5,000, 10,000 and 20,000 questions: 2.1).

| questions | give-away search | growth | whole check | growth | target |
|---|---|---|---|---|---|
$(quizpack_rows)

### quizpack import

\`quizpack import --format gift\` of a small file and of one of 16 MB, the most a file may be;
medians of three runs, growth as above (a question of 400 KB of \`{=a=a=a...}\` took 85 s before
its answers were read in one pass: 1.9).

| file | small | 16 MB | growth | target |
|---|---|---|---|---|
$(gift_rows)

### quizpack's start

\`quizpack build\` of one category of the shipped bank (\`data/questions/cat1.csv\`,
$(val tools.file_bytes) bytes) beside \`cp\` of the same file, and the other commands that read no
Bible beside them: medians of $(val tools.runs) runs in each of $(val tools.rounds) rounds of hyperfine; the ratio to
the copy is taken within each round, the median of the rounds with their spread in brackets.

| command | median | beside the copy | per round | target |
|---|---|---|---|---|
$(tools_rows)
$(tools_note)

\`build\` loads $(val tools.build.objects) shared objects (the C and C++ runtimes), \`check --bible\`
$(val tools.check_bible.objects): SWORD and the libraries it needs come with the KJV's reader, which
only \`check\` and \`verses\` open; \`quizpack --version\` is the bare start. What
\`build\` costs beyond that is reading and checking the CSV and writing the .dat file safely: a
new file beside the old one, synced to disk, renamed over it and the folder synced, so that a
crash or a full disk leaves the old file or the new one, never half of one. The copy synced to
disk (\`dd conv=fsync\`: the file's own sync, with no new file, rename or folder sync) takes
$(fmt "$(val tools.synced_copy.median_ms)" 2) ms against the plain copy's $(fmt "$(val tools.copy.median_ms)" 2) ms; beside it \`build\` takes
$(fmt "$(val tools.build_to_synced_copy.ratio)" 2) times as long. \`export\` reads and checks the same CSV and writes to standard
output: \`build\` takes $(fmt "$(awk -v a="$(val tools.build.median_ms)" -v b="$(val tools.export.median_ms)" 'BEGIN { if (a == "n/a" || b == "n/a") print "n/a"; else print a - b }')" 2) ms more, its safe write. For the record, \`quizpack check --bible --strict cat1.csv\`, which
reads the KJV until it has found every word of the file's answers, takes
$(fmt "$(awk -v a="$(val tools.check_bible.median_ms)" 'BEGIN { if (a == "n/a") print a; else print a / 1000 }')" 2) s.

## Method

- **Key to frame** (\`bench/window-times.sh\`): \`bq-window-bench keys SIZE\` is the game's own
  code and window host (the same libraries as \`bible-quiz\`, the same steps as its \`main\`),
  linked with \`-Wl,--wrap=SDL_UpdateWindowSurfaceRects\` so that it sees every frame the host
  sends to the display. After its first frame it puts its window at SIZE (or full screen, as
  Alt+Enter does) and plays a gameboard game: a second thread waits until the game waits for a
  key with its screen shown, waits 20-60 ms more (so keys fall anywhere in the blink and refresh
  cycles), then pushes the key's SDL events (\`SDL_PushEvent\`, which wakes the waiting game
  through the X server as a real key does). The time runs to the return of the call that sends
  the screen as it is when the game next waits; SDL has by then put the frame into the X server
  and synchronised with it. \`bq-window-floor keys SIZE\` does the same with the least an SDL2
  program can do: it waits in \`SDL_WaitEvent\` and answers each key by filling its whole window
  surface with a new colour and sending it (\`SDL_UpdateWindowSurface\`), drawn the same way as
  the game (SDL's window surface over X shared memory, no OpenGL). Game and floor take turns at
  each size, so that both see the same load.
- **Memory**: \`VmHWM\` of \`/proc/self/status\` at the end of each of those runs: the peak
  resident size since the start. 1 MiB = 1024 KiB. Each run of the game has a temporary
  \`XDG_STATE_HOME\` of its own, seeded with the windowed size measured
  (\`bible-quiz/window-size\`), so that its window opens at that size as a player's next game
  does; the first game's runs and full screen have none.
- **Start-up**: \`bq-window-bench startup\` exits at the first frame after the title's picture
  is complete (when the game first waits, in the pause before the prompt);
  \`bq-window-floor startup\` exits at its first frame. hyperfine (\`-N\`, no shell; 3 warm-up
  runs) times both processes from their start to that frame. The shipped game reads no option
  and no variable of its own; nothing was added to it for this.
- **A changed full frame** (\`bench/render_bench.cpp\`): \`Display::render\` of a full graphics
  screen, the black bars cleared and \`FrameScaler::scale\` of the whole picture into a buffer of
  the window's size in its layout, beside a \`memcpy\` of a buffer of that size.
- **Idle CPU** (\`bench/idle-cpu.sh\`): the real game, \`bible-quiz\` in the build's data folder,
  in its window under a private Xvfb, played from outside with xdotool as a player would: the
  title, one player, a name, the gameboard game, F10 and "n", a question answered "a", the
  feedback, the journey board, F10 and "y", the results. Each screen is checked to differ from
  the one before (a lost key would measure one screen twice), then the script samples
  utime + stime of \`/proc/PID/stat\` (all threads, ended ones too) over ${IDLE_SECONDS:-10} s, while
  \`perf stat -e task-clock,context-switches -p PID\` counts the same time. The journey board is
  measured at its key wait, after its 2 s pause. \`bq-window-floor blink\` is sampled the same way.
- **Engine** (\`bench/game_bench.cpp\`): a whole automatic game, title to summary, on the scripted
  host of the tests (virtual time: the game's pauses take none), 450 questions answered "a".
- **quizpack check** (\`bench/quizpack_bench.cpp\`): \`findGiveaways\` on the banks in memory, and
  \`quizpack check\` on them as CSV files with an empty SWORD library (the verse checks are
  SWORD's lookups, one per question, and the spelling check's one reading of the KJV). The
  search finds its pairs through indexes (a word's questions, a chapter's, a right answer's),
  so each question meets only the few that share a telling word, a chapter or a name with it.
- **quizpack import** (\`bench/gift_import_bench.cpp\`): \`importQuestions\` on GIFT text in
  memory, a Moodle export of ordinary questions and single questions of one long run of answers,
  character references or tags.
- **quizpack's start** (\`bench/quizpack-times.sh\`): hyperfine (\`-N\`, no shell; 3 warm-up runs)
  over each command as a user runs it, in one round after another; the shared objects are
  those the dynamic loader calls the initialisers of (\`LD_DEBUG=files\`).
- Debian's Google Benchmark library says it was built as DEBUG; that concerns its own
  bookkeeping, not the code measured, which is built as \`make play\` builds it
  ($build_type: \`-O2\`), not at the \`-O3\` that no player gets.

## How the window draws

- **One pass into the window's own pixels.** The host draws into SDL's window surface (the
  window's frame buffer, shared with the X server) and nothing else: no renderer, no texture, no
  enlarged copy. \`FrameScaler\` (\`src/hosts/sdl/frame_scaler.*\`) gives each window row the two
  source rows it lies between and their weights, as the old two-step path did (the picture
  enlarged by the smallest whole factor reaching the window, then sampled smoothly): pixels stay
  sharp and only their seams are blended. In a 4:3 window whose width is a multiple of 640 the
  columns are whole copies, so a row is blended at the screen's 640 pixels and then repeated
  across; at other sizes the columns are blended too. A test draws every pixel again the slow
  way (an enlarged picture, then sampling) at several window sizes and finds the same values.
  The screen is rendered in the window's own pixel layout (\`Display\` converts its sixteen
  colours, not the pixels), a row like the one scaled before it (a blank line, the inside of a
  box) is not scaled again, and a window whose rows span more than the caches keep (full screen
  at 2560x1440 and 2560x1600) is written past them, a row at a time, as SDL's own fill is.
- **Only what changed.** \`Display\` stamps every pixel row with the generation that last changed
  it; a frame renders the rows changed since the last frame, keeps those whose pixels differ from
  what the window shows (a screen drawn again over itself sends only what is new), and scales and
  sends only their window rows (\`SDL_UpdateWindowSurfaceRects\`). A blink redraws only the rows
  that hold blinking cells or the cursor (\`Display::blinkingRows\`). A resize, a new window
  surface, full screen and a mode switch draw everything; an uncovered window is sent again
  without drawing.
- **Memory that does not grow with the window** beyond the window's own frame buffer: the host
  keeps the 640x350 screen, a band of rendered rows and a few scaled rows; the window surface is
  the one buffer of the window's size, as in the floor. The audio device opens only at the first
  beep and closes five seconds after the last, so a game without beeps never loads the sound
  libraries.
- **Start-up**: the window is created hidden and shown with the title's first frame; no black
  frame goes before it.

## Where it started

Before these changes, at 1280x960 on this machine: a key took a median 6.7 ms to reach the screen
against 1.6 ms for a minimal SDL2 program (4-5x), 85 % of it in SDL's software scaler (the screen
enlarged to 1280x1050, then smoothed to 1280x960 and converted); at 1920x1440 and full screen at
2560x1440 a key took 19-22 ms; the peak resident size was 36.5 MiB (67 MiB at 1920x1440, 78 MiB
at 2560x1440) against 13.7 MiB for the minimal program, most of it the enlarged copy and two
window-sized blink pictures; start-up to the first frame was 1.66x the minimal program's, partly
a black frame presented before the title.
EOF
  if [ -n "$web_section" ]; then
    echo
    echo "$web_section"
  fi
} >"$out"
echo "wrote $out"
exit $status
