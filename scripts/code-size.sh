#!/usr/bin/env bash
# The largest function and the largest file of src/, so that neither grows past what a reader
# takes in at once (a function under 80 lines, a file under 400). A function is counted from its
# opening line to its closing brace, as clang-format lays them out.
# Usage: scripts/code-size.sh [N]   (N: how many of each to list; default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-5}
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h')

echo "largest files (lines):"
wc -l "${files[@]}" | grep -v ' total$' | sort -rn | head -n "$n"

echo "largest functions (lines):"
awk '
  # A definition opens at the left margin or one level in (a class member) with a line that
  # holds a "(" and ends in "{", on that line or a later one of its signature; it closes at a
  # "}" with the same indent. A table ("= {") is data, not a function.
  function begin(at, line) {
    match(line, /^ */); indent = RLENGTH; open = FILENAME ":" at; start = at; name = line
  }
  FNR == 1 { open = ""; sig = 0 }
  open == "" && sig == 0 && /^(  )?[A-Za-z_~]/ && /\(/ && !/;$/ && !/= *\{+$/ {
    if ($0 ~ /\{$/) begin(FNR, $0); else { sig = FNR; sigLine = $0 }
    next
  }
  sig != 0 {
    if ($0 ~ /\{$/) begin(sig, sigLine)
    if ($0 ~ /\{$/ || $0 ~ /;$/) sig = 0
    next
  }
  open != "" {
    match($0, /^ */)
    if ($0 ~ /^ *\}/ && RLENGTH == indent) {
      sub(/^ +/, "", name); sub(/ *\{$/, "", name)
      printf "%6d %s  %s\n", FNR - start + 1, open, name
      open = ""
    }
  }
' "${files[@]}" | sort -rn | head -n "$n"
