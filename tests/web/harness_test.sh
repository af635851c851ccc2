#!/usr/bin/env bash
# The browser tests where Chromium cannot start, one that fails at once and one that hangs: each
# test is skipped with the reason within seconds, and leaves neither its server nor the browser
# running.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
command -v node >/dev/null || { echo "skipped: node is missing"; exit 77; }
cmp -s "$root/package-lock.json" "$root/node_modules/.bq-package-lock.json" ||
  { echo "skipped: the npm packages of package-lock.json are not installed"; exit 77; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/bq-harness.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$tmp/site" && echo '<!doctype html><title>stand-in</title>' >"$tmp/site/index.html"
printf '#!/bin/sh\necho "no display here" >&2\nexit 1\n' >"$tmp/fails"
# Answers nothing on the DevTools pipe; writes its process id so the test can see it ended.
printf '#!/bin/sh\necho $$ >"%s/hung.pid"\nexec sleep 600\n' "$tmp" >"$tmp/hangs"
chmod +x "$tmp/fails" "$tmp/hangs"

for stand_in in fails hangs; do
  start=$SECONDS
  out=$(CHROMIUM=$tmp/$stand_in timeout 60 node "$here/page_test.mjs" gameboard --site "$tmp/site" \
    --replay none --data none --quizpack none --out "$tmp/out" 2>&1)
  status=$?
  took=$((SECONDS - start))
  [ $status -eq 77 ] || fail "a Chromium that $stand_in: status $status, not skipped: $out"
  grep -q "^skipped: Chromium ($tmp/$stand_in) cannot start" <<<"$out" ||
    fail "a Chromium that $stand_in: no reason given: $out"
  [ $took -le 30 ] || fail "a Chromium that $stand_in: skipped only after $took s"
  # The test's own server (serving this run's folder) and the stand-in must be gone.
  sleep 0.5
  left=$(pgrep -f "serve.py $tmp/site" || true)
  [ -z "$left" ] || fail "a Chromium that $stand_in: its server is still running (pid $left)"
  if [ -s "$tmp/hung.pid" ] && kill -0 "$(cat "$tmp/hung.pid")" 2>/dev/null; then
    fail "the Chromium that hangs is still running (pid $(cat "$tmp/hung.pid"))"
  fi
  echo "PASS: a Chromium that $stand_in: skipped in $took s, nothing left running"
done
