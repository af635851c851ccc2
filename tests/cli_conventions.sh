#!/usr/bin/env bash
# The tools' command lines as a user meets them: --help and --version on stdout with status 0,
# a usage error on stderr with the usage and status 2, a failed piece of work as
# "program: file: reason" with status 1.
# Usage: cli_conventions.sh QUIZPACK PLANEPIC REPLAY
set -u
quizpack=$1 planepic=$2 replay=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# expect STATUS STREAM PATTERN command...: STREAM (out or err) matches PATTERN, the other is empty.
expect() {
  local status=$1 stream=$2 pattern=$3
  shift 3
  timeout 10 "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$status" ] || fail "$* exits $got, not $status: $(cat err.txt)"
  local other=err.txt
  [ "$stream" = err ] && other=out.txt
  grep -qE -- "$pattern" "$stream.txt" || fail "$*: $stream lacks '$pattern': $(cat "$stream.txt")"
  [ ! -s "$other" ] || fail "$*: $other is not empty: $(cat "$other")"
}

for tool in "$quizpack" "$planepic" "$replay"; do
  name=$(basename "$tool")
  expect 0 out "^Usage: $name" "$tool" --help
  expect 0 out "^$name [0-9]+\.[0-9]+\.[0-9]+$" "$tool" --version
  expect 2 err "^$name: unknown option --frobnicate" "$tool" --frobnicate
  grep -q "^Usage: $name" err.txt || fail "$name: no usage after a usage error"
done
expect 0 out "^Usage: quizpack build" "$quizpack" build --help
expect 2 err "^quizpack: unknown command bulid" "$quizpack" bulid a.csv a.dat
expect 2 err "^quizpack: OUT is required" "$quizpack" build a.csv
expect 2 err "^planepic: A subcommand is required" "$planepic"
expect 2 err "^planepic: OUT.png is required" "$planepic" join planes
expect 2 err "^bible-quiz-replay: SCRIPT is required" "$replay"

mkfifo fifo
mkdir folder
expect 1 err "^quizpack: none.csv: No such file or directory$" "$quizpack" check none.csv
expect 1 err "^quizpack: fifo: Is a fifo, not a regular file$" "$quizpack" dump fifo
expect 1 err "^planepic: none.png: No such file or directory$" "$planepic" split none.png out
expect 1 err "^planepic: fifo: Is a fifo, not a regular file$" "$planepic" split fifo out
expect 1 err "^planepic: folder/blue: picture file not found$" "$planepic" join folder out.png
# The replay tool's script is its command line's: one it cannot read is a usage error.
expect 2 err "^bible-quiz-replay: /dev/zero: Is a device, not a regular file$" "$replay" /dev/zero
expect 2 err "^bible-quiz-replay: fifo: Is a fifo, not a regular file$" "$replay" fifo
expect 2 err "^bible-quiz-replay: folder: Is a directory$" "$replay" folder
[ -z "$(ls -A folder)" ] || fail "something was left in folder/"

[ $failed -eq 0 ] && echo "command lines: all checks passed"
exit $failed
