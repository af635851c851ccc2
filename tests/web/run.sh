#!/bin/sh
# Runs one case of the browser tests, or says why it cannot (ctest's skip status, 77).
# Usage: run.sh CASE NO_WEB_REASON SITE_DIR REPLAY GAMEDATA QUIZPACK OUT_DIR
#   (CASE update:CACHE runs update_test.mjs with that Cache-Control; studio* studio_test.mjs)
#   (NO_WEB_REASON: empty when the build has the web page, else why it has none)
set -eu
case_name=$1 no_web=$2 site=$3 replay=$4 data=$5 quizpack=$6 out=$7
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
skip() { echo "skipped: $*"; exit 77; }
[ -z "$no_web" ] || skip "no web page in this build: $no_web"
command -v "${CHROMIUM:-chromium}" >/dev/null 2>&1 || skip "Chromium is missing (scripts/install-deps.sh installs it)"
command -v node >/dev/null 2>&1 || skip "node is missing (scripts/install-deps.sh installs it)"
# install-deps writes this copy of the lock file once npm ci has installed all it pins.
cmp -s "$root/package-lock.json" "$root/node_modules/.bq-package-lock.json" ||
  skip "the npm packages of package-lock.json are not installed (scripts/install-deps.sh web runs npm ci)"
[ -f "$site/index.html" ] || { echo "no web page in $site: build it (make web)"; exit 1; }
case $case_name in
  update:*) exec node "$here/update_test.mjs" "${case_name#update:}" --site "$site" --out "$out" ;;
  studio*) test_file=studio_test.mjs ;;
  access-*) test_file=access_test.mjs ;;
  touch*) test_file=touch_test.mjs ;;
  *) test_file=page_test.mjs ;;
esac
exec node "$here/$test_file" "$case_name" --site "$site" --replay "$replay" --data "$data" \
  --quizpack "$quizpack" --out "$out"
