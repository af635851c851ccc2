#!/usr/bin/env bash
# The window's times under Xvfb: from starting the program to the title's first frame (hyperfine
# over the whole process, which ends at that frame), and from each key of a gameboard game to
# the frame that shows it (bq-window-bench keys).
# Usage: bench/window-times.sh BUILD_DIR [RESULTS_FILE]
#   RESULTS_FILE gets one "key value" a line; the key samples go beside it as RESULTS_FILE.keys.
# Exits 1 when a figure misses its target (start-up under 100 ms, every key under 16.7 ms).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"

build=$(realpath "${1:?usage: window-times.sh BUILD_DIR [RESULTS_FILE]}")
results=${2:-$e2e_tmp/results}
bench=$build/bench/bq-window-bench
runs=${STARTUP_RUNS:-30}
games=${KEY_GAMES:-3}
[ -x "$bench" ] || e2e_fail "$bench is not built"
e2e_start_xvfb 1280x1024 || e2e_fail "cannot start Xvfb"
e2e_need hyperfine
: >"$results"
: >"$results.keys"
cd "$build/gamedata" || exit 1
missed=0

# Start-up, from the process's start (hyperfine, no shell between).
hyperfine -N --warmup 3 --runs "$runs" --export-csv "$e2e_tmp/startup.csv" "$bench startup" \
  >/dev/null || e2e_fail "hyperfine could not time the start-up"
awk -F, 'NR == 2 {
  printf "startup.mean_ms %.1f\nstartup.stddev_ms %.1f\nstartup.median_ms %.1f\n", $2 * 1000, $3 * 1000, $4 * 1000
  printf "startup.min_ms %.1f\nstartup.max_ms %.1f\nstartup.runs '"$runs"'\n", $7 * 1000, $8 * 1000
}' "$e2e_tmp/startup.csv" >>"$results"
# Where the time goes, from main: the window open, the title drawn, its frame shown.
for _ in $(seq 10); do "$bench" startup; done >"$e2e_tmp/phases"
awk '{ w[NR] = $2; t[NR] = $4; f[NR] = $6 }
  function median(a, n,   i, j, x) {
    for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END { n = NR; printf "startup.main_to_window_ms %.1f\nstartup.main_to_title_drawn_ms %.1f\nstartup.main_to_frame_ms %.1f\n", median(w, n), median(t, n), median(f, n) }' \
  "$e2e_tmp/phases" >>"$results"
awk '$1 == "startup.mean_ms" { m = $2 } $1 == "startup.max_ms" { x = $2 }
  END { printf "start-up to the title'"'"'s first frame: mean %s ms, slowest %s ms (target under 100 ms)\n", m, x }' "$results"
awk '$1 == "startup.max_ms" { exit !($2 < 100) }' "$results" || missed=1

# Key to frame, over a few whole gameboard games.
for g in $(seq "$games"); do
  timeout 300 "$bench" keys >"$e2e_tmp/keys.$g" 2>"$e2e_tmp/keys.err" ||
    e2e_fail "game $g of the key benchmark failed: $(head -c 500 "$e2e_tmp/keys.err")"
  grep $'^key\t' "$e2e_tmp/keys.$g" >>"$results.keys"
done
sort -t$'\t' -k3 -n "$results.keys" | awk -F'\t' '{ v[NR] = $3 } END {
  n = NR
  printf "keys.samples %d\nkeys.median_ms %.1f\nkeys.p95_ms %.1f\nkeys.max_ms %.1f\n", n, v[int((n + 1) / 2)], v[int(n * 0.95 + 0.999)], v[n]
}' >>"$results"
awk '$1 ~ /^keys\./ { v[$1] = $2 } END {
  printf "key to frame: median %s ms, 95%% %s ms, slowest %s ms of %d keys (target under 16.7 ms)\n",
    v["keys.median_ms"], v["keys.p95_ms"], v["keys.max_ms"], v["keys.samples"]
}' "$results"
awk '$1 == "keys.max_ms" { exit !($2 < 16.7) }' "$results" || missed=1
exit $missed
