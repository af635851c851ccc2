#!/bin/sh
# Checks the shipped question bank with quizpack against the King James text. Without SWORD's KJV
# module the verse checks cannot run, and quizpack says so and checks the rest: the test then
# reports itself skipped (77), naming the package, rather than passing with its main part unrun.
# Usage: question_bank.sh QUIZPACK CHECK-ARGUMENTS...
set -u
quizpack=$1
shift
out=$("$quizpack" check "$@" 2>&1)
status=$?
printf '%s\n' "$out"
if printf '%s\n' "$out" | grep -q "KJV module is not installed"; then
  echo "question_bank: skipped: the verse checks need SWORD's KJV module (Debian package sword-text-kjv)"
  exit 77
fi
exit $status
