#!/bin/sh
# Formats each manual page in DIR with groff's warnings on: a page passes when groff has
# nothing to say about it and its NAME line reads "name \- what it is".
# Usage: man_pages.sh DIR
set -u
status=0
for page in "$1"/*.[1-9]; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "FAIL: $page: $warnings"
    status=1
  fi
  name=$(basename "$page" | sed 's/\.[1-9]$//')
  if ! sed -n '/^\.SH NAME/{n;p;}' "$page" | grep -q "^$name \\\\- "; then
    echo "FAIL: $page: the line after .SH NAME is not \"$name \\- ...\""
    status=1
  fi
done
[ $status -eq 0 ] && echo "PASS: the manual pages format without a warning"
exit $status
