#!/usr/bin/env bash
# Runs every fuzz target at once for a bounded time, each from its committed seeds plus what
# earlier runs in this build folder found. Fails when any target crashes, leaks, trips a
# sanitizer or a check, or spends more than 10 seconds on one input.
# Usage: run.sh BUILD_DIR [SECONDS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-60}
targets=(plane_picture png_reader question_record quizpack_csv quizpack_import script script_captures
  tool_files)

pids=()
for t in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$t
  artifacts=$build/fuzz-artifacts/$t
  mkdir -p "$corpus" "$artifacts"
  dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  "$build/fuzz/fuzz-$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "${dict[@]}" \
    "$corpus" "$here/corpus/$t" >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  log=$build/fuzz-$t.log
  if wait "${pids[$i]}"; then
    runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$log")
    echo "fuzz $t: clean, $runs inputs in ${seconds}s, corpus $(find "$build/fuzz-corpus/$t" -type f | wc -l) files"
  else
    failed=1
    echo "fuzz $t: FAILED (log: $log)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*check failed|artifact_prefix|Test unit written)' "$log" | head -20
    echo "  replay: $build/fuzz/fuzz-$t ARTIFACT; keep it in fuzz/corpus/$t with a test for its fix"
  fi
done
exit $failed
