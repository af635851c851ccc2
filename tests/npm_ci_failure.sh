#!/usr/bin/env bash
# install-deps when npm ci fails (here: a registry nobody serves): under CI it must stop make, so
# that the browser tests cannot be skipped unseen; elsewhere (a player offline) it only warns.
# Runs on a copy of the script and the lock file, with an npm cache of its own, so nothing of
# this tree's node_modules is touched. Skipped where the web group is not installed, since the
# script would then install it first.
# Usage: npm_ci_failure.sh SOURCE_DIR
set -uo pipefail
src=$1
command -v npm >/dev/null 2>&1 || { echo "skipped: npm is missing"; exit 77; }
read -ra web < <(sed -n 's/^group_web=(\(.*\))$/\1/p' "$src/scripts/install-deps.sh")
[ ${#web[@]} -gt 0 ] || { echo "FAIL: no group_web=(...) line in install-deps.sh"; exit 1; }
for p in "${web[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    { echo "skipped: $p is not installed (scripts/install-deps.sh web installs it)"; exit 77; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/scripts"
cp "$src/scripts/install-deps.sh" "$dir/scripts/"
cp "$src/package.json" "$src/package-lock.json" "$dir/"

status=0
# CI's value ("-": empty), the exit status, what it says last (a "-" for each blank).
while read -r ci want said; do
  [ "$ci" != - ] || ci=
  said=${said//-/ }
  out=$(env CI="$ci" npm_config_registry=http://127.0.0.1:9/ npm_config_cache="$dir/npm-cache" \
    npm_config_fetch_retries=0 "$dir/scripts/install-deps.sh" web 2>&1)
  got=$?
  last=$(tail -n 1 <<<"$out")
  if [ "$got" -ne "$want" ] || [[ $last != *"$said"* ]] || [ -e "$dir/node_modules/.bq-package-lock.json" ]; then
    echo "FAIL: CI='$ci': status $got (want $want), said: $last"
    status=1
  fi
done <<'CASES'
- 0 skipped-until-it-succeeds
false 0 skipped-until-it-succeeds
true 1 cannot-run
1 1 cannot-run
CASES
[ $status -eq 0 ] && echo "ok"
exit $status
