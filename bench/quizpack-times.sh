#!/usr/bin/env bash
# How fast quizpack starts, beside a copy of the file it reads: `quizpack build` of one category
# of the shipped bank against `cp` of the same CSV, and against a copy that syncs its file to
# disk as build's safe writing does; `dump`, `export`, `import` and the bare start beside them;
# `check --bible --strict` for the record; the shared objects build and check --bible load.
# Usage: bench/quizpack-times.sh BUILD_DIR [RESULTS_FILE]
#   RESULTS_FILE gets one "key value" a line. ROUNDS (3) hyperfine runs of TOOL_RUNS (30) each;
#   the ratio to the copy is taken within each round, so that both see the same load.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:?usage: quizpack-times.sh BUILD_DIR [RESULTS_FILE]}")
results=${2:-/dev/stdout}
quizpack=$build/tools/quizpack/quizpack
src=$root/data/questions/cat1.csv
rounds=${ROUNDS:-3}
runs=${TOOL_RUNS:-30}
[ -x "$quizpack" ] || { echo "quizpack-times: $quizpack is not built" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "quizpack-times: needs hyperfine" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/bq-quizpack.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
if ! "$quizpack" build "$src" "$tmp/cat1.dat" 2>/dev/null ||
  ! "$quizpack" export --format gift "$src" >"$tmp/cat1.gift"; then
  echo "quizpack-times: quizpack cannot build or export $src" >&2
  exit 1
fi

names=(build copy synced_copy start dump export import)
commands=("$quizpack build $src $tmp/out.dat"
  "cp $src $tmp/copy.csv"
  "dd if=$src of=$tmp/synced.csv conv=fsync status=none"
  "$quizpack --version"
  "$quizpack dump $tmp/cat1.dat"
  "$quizpack export --format gift $src"
  "$quizpack import --format gift $tmp/cat1.gift")
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$tmp/all"
for round in $(seq "$rounds"); do
  # hyperfine warns of outliers on a shared machine; only a failure shows its messages.
  hyperfine -N --warmup 3 --runs "$runs" --export-csv "$tmp/round.csv" "${commands[@]}" \
    >"$tmp/hyperfine.log" 2>&1 ||
    { cat "$tmp/hyperfine.log" >&2; echo "quizpack-times: hyperfine could not time quizpack" >&2; exit 1; }
  # hyperfine's CSV: a header, then one row a command in order; times in seconds, median 4th.
  awk -F, -v r="$round" -v list="${names[*]}" 'BEGIN { split(list, name, " ") }
    NR > 1 { printf "%s %s %.3f\n", r, name[NR - 1], $4 * 1000 }' "$tmp/round.csv" >>"$tmp/all"
done
{
  for name in "${names[@]}"; do
    echo "tools.$name.median_ms $(awk -v n="$name" '$2 == n { print $3 }' "$tmp/all" | median)"
  done
  # Each round's build beside its own copies.
  for floor in copy synced_copy; do
    awk -v f="$floor" '$2 == "build" { b[$1] = $3 } $2 == f { c[$1] = $3 }
      END { for (r in b) if (c[r] > 0) printf "%.3f\n", b[r] / c[r] }' "$tmp/all" | sort -n >"$tmp/ratios"
    echo "tools.build_to_${floor}.ratio $(median <"$tmp/ratios")"
    echo "tools.build_to_${floor}.ratio_min $(head -1 "$tmp/ratios")"
    echo "tools.build_to_${floor}.ratio_max $(tail -1 "$tmp/ratios")"
  done
  echo "tools.rounds $rounds"
  echo "tools.runs $runs"
  echo "tools.file_bytes $(stat -c %s "$src")"
  # The shared objects whose initialisers ran: the dynamic loader names each one it calls.
  echo "tools.build.objects $(LD_DEBUG=files "$quizpack" build "$src" "$tmp/out.dat" 2>&1 | grep -c 'calling init:')"
  echo "tools.check_bible.objects $(LD_DEBUG=files "$quizpack" check --bible --strict "$src" 2>&1 | grep -c 'calling init:')"
} >"$tmp/figures"
# Reading the whole KJV takes seconds: a few runs are enough.
hyperfine -N --runs 3 -i --export-csv "$tmp/check.csv" "$quizpack check --bible --strict $src" \
  >/dev/null 2>&1 &&
  awk -F, 'NR == 2 { printf "tools.check_bible.median_ms %.1f\n", $4 * 1000 }' "$tmp/check.csv" >>"$tmp/figures"
cat "$tmp/figures" >>"$results"
awk '$1 == "tools.build.median_ms" { b = $2 } $1 == "tools.copy.median_ms" { c = $2 }
  $1 == "tools.build_to_copy.ratio" { r = $2 }
  END { printf "quizpack build of one category: median %.2f ms, a copy %.2f ms: %.2fx\n", b, c, r }' "$tmp/figures"
