#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as the desktop's own tools read them, with not
# even a hint from either (both pass files with hints), and the metadata's screenshots the
# README's pictures of the window.
# Usage: desktop_files.sh DESKTOP_ENTRY METAINFO README
set -uo pipefail
entry=$1
metainfo=$2
readme=$3
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate has something to say: $report"
report=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) ||
  fail "appstreamcli validate: $report"
grep -qE '^[EWIP]: ' <<<"$report" && fail "appstreamcli validate --pedantic: $report"

# Each screenshot is a picture of the README, from the folder it is in there.
shots=$(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's|.*/\(docs/screenshots/[^<]*\)</image>|\1|')
[ -n "$shots" ] || fail "no screenshots in $metainfo"
for shot in $shots; do
  grep -qF "]($shot)" "$readme" || fail "$shot, a screenshot of the metadata, is not a picture of the README"
  [ -f "$(dirname "$readme")/$shot" ] || fail "$shot is not in the source"
done
# ... and they are all the window's pictures there: those its tour replays (the web page's
# picture is not the desktop application's).
tour=$(dirname "$readme")/docs/screenshots/tour.script
tour_shots=$(sed -n 's|^png[a-z0-9]* \([a-z]*\.png\)$|docs/screenshots/\1|p' "$tour" | sort -u)
[ "$tour_shots" = "$(sort -u <<<"$shots")" ] ||
  fail "the pictures of the README's tour ($tour_shots) are not the metadata's screenshots ($shots)"
[ $status -eq 0 ] && echo "PASS: the desktop entry and the metadata, without a hint"
exit $status
