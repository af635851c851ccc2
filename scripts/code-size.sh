#!/usr/bin/env bash
# The size of the code of src/ and tools/, so that nothing grows past what a reader takes in at
# once: every function under 80 lines, every file under 400. A function is counted from its
# opening line to its closing brace, as clang-format lays them out.
# Usage: scripts/code-size.sh [N]      the N largest files and functions (default 5)
#        scripts/code-size.sh --check  each file and function at or past its limit; fails when
#                                      there is one (make lint runs this)
set -euo pipefail
cd "$(dirname "$0")/.."
max_file=400
max_function=80
check=
n=5
case ${1-} in
  --check) check=1 ;;
  '') ;;
  *) n=$1 ;;
esac
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h')

# One line for each file and each function: its length, where it is, what it is.
sizes() {
  awk '
    # A definition opens at the left margin or one level in (a class member) with a line that
    # holds a "(" and ends in "{", on that line or a later one of its signature; it closes at a
    # "}" with the same indent. A table ("= {") is data, not a function.
    function begin(at, line) {
      match(line, /^ */); indent = RLENGTH; open = FILENAME ":" at; start = at; name = line
    }
    FNR == 1 { if (last != "") print lines, last, "file"; open = ""; sig = 0; last = FILENAME }
    { lines = FNR }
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
        print FNR - start + 1, open, "function", name
        open = ""
      }
    }
    END { if (last != "") print lines, last, "file" }
  ' "${files[@]}"
}

all=$(sizes | sort -rn)
if [ -n "$check" ]; then
  over=$(awk -v f="$max_file" -v g="$max_function" \
    '($3 == "file" && $1 >= f) || ($3 == "function" && $1 >= g)' <<<"$all")
  if [ -n "$over" ]; then
    echo "code-size: files must stay under $max_file lines and functions under $max_function:" >&2
    echo "$over" >&2
    exit 1
  fi
  echo "code-size: every file under $max_file lines, every function under $max_function"
  exit 0
fi
echo "largest files (lines):"
awk -v n="$n" '$3 == "file" && ++k <= n { printf "%6d %s\n", $1, $2 }' <<<"$all"
echo "largest functions (lines):"
awk -v n="$n" '$3 == "function" && ++k <= n {
  line = $0; sub(/^[0-9]+ [^ ]+ function /, "", line); printf "%6d %s  %s\n", $1, $2, line }' <<<"$all"
