#!/usr/bin/env bash
# The rooms of src/ and which include which: one line "from -> to" for every folder whose files
# (tests left out) include a header of another folder, then any circle among them. Exits 1 when
# there is a circle, so that a new include that closes one is caught.
# Usage: scripts/include-graph.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# A room is a folder of src/, the hosts each one of their own (hosts/sdl, ...).
room() {
  case $1 in
    src/hosts/*) echo "$1" | cut -d/ -f2,3 ;;
    *) echo "$1" | cut -d/ -f2 ;;
  esac
}

edges=$(
  git ls-files 'src/*.cpp' 'src/*.h' | grep -v '_test\.cpp$' | while read -r file; do
    from=$(room "$file")
    sed -n 's|^#include "\([^"]*\)".*|\1|p' "$file" | while read -r header; do
      [ -e "src/$header" ] || continue
      to=$(room "src/$header")
      [ "$from" = "$to" ] || echo "$from -> $to"
    done
  done | sort -u
)
echo "$edges"

# tsort names the rooms of a circle on stderr ("input contains a loop").
if ! loops=$(echo "$edges" | awk '{ print $1, $3 }' | tsort 2>&1 >/dev/null) || [ -n "$loops" ]; then
  echo "include-graph: a circle of includes:" >&2
  echo "$loops" | sed 's/^tsort: //; s/^-: //' >&2
  exit 1
fi
echo "include-graph: no circle"
