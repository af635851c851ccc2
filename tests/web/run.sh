#!/bin/sh
# Runs one case of the browser tests, or says why it cannot (ctest's skip status, 77).
# Usage: run.sh CASE SITE_BUILT SITE_DIR REPLAY GAMEDATA QUIZPACK OUT_DIR
set -eu
case_name=$1 built=$2 site=$3 replay=$4 data=$5 quizpack=$6 out=$7
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
skip() { echo "skipped: $*"; exit 77; }
[ "$built" = ON ] || skip "the web page is not built: Emscripten (emcc) is missing (scripts/install-deps.sh installs it)"
command -v "${CHROMIUM:-chromium}" >/dev/null 2>&1 || skip "Chromium is missing (scripts/install-deps.sh installs it)"
command -v node >/dev/null 2>&1 || skip "node is missing (scripts/install-deps.sh installs it)"
[ -d "$root/node_modules/puppeteer-core" ] || skip "puppeteer-core is missing: run scripts/install-deps.sh (npm ci)"
[ -f "$site/index.html" ] || { echo "no web page in $site: build it (make web)"; exit 1; }
exec node "$here/page_test.mjs" "$case_name" --site "$site" --replay "$replay" --data "$data" \
  --quizpack "$quizpack" --out "$out"
