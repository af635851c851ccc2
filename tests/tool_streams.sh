#!/usr/bin/env bash
# The tools' standard streams, messages and outputs as a user with a full disk, a closed pipe, a
# crafted file name or a crafted folder meets them: a failed write is an error with status 1,
# never a cut output with status 0; no name or script text reaches the terminal raw; no output
# goes through a link out of its folder or over a read-only file unless the user says so.
# Usage: tool_streams.sh QUIZPACK PLANEPIC REPLAY CSV
set -u
quizpack=$1 planepic=$2 replay=$3 csv=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$quizpack" build "$csv" cat1.dat 2>build.err || { echo "FAIL: build: $(cat build.err)"; exit 1; }
"$quizpack" export --format gift cat1.dat >q.gift || fail "export"
"$quizpack" export --format aiken cat1.dat >q.aiken || fail "export aiken"
for plane in blue green red bright; do
  { printf '\xfd\x00\xa0\x00\x00\x60\x6d'; head -c 28000 /dev/zero; } >"$plane"
done
printf 'beeps\n' >beeps.script

# full COMMAND...: with standard output on a full disk the command fails, saying so.
full() {
  "$@" >/dev/full 2>err.txt
  local got=$?
  local name
  name=$(basename "$1")
  [ "$got" -eq 1 ] || fail "$* > /dev/full exits $got, not 1"
  grep -qx "$name: standard output: No space left on device" err.txt ||
    fail "$* > /dev/full: stderr lacks the reason: $(cat err.txt)"
}
full "$quizpack" dump cat1.dat
full "$quizpack" export --format gift cat1.dat
full "$quizpack" export --format aiken cat1.dat
full "$quizpack" import --format gift q.gift
full "$quizpack" import --format aiken --level 2 q.aiken
full "$quizpack" verses cat1.dat
full "$quizpack" check --bible cat1.dat
full "$quizpack" stats cat1.dat
full "$quizpack" --help
full "$planepic" --help
full "$planepic" split --help
full "$replay" beeps.script
full "$replay" --version

# A warning that cannot be written is as much a failure.
printf '::q::Who built the ark? {=Noah ~Moses ~Abraham ~David}\n' >noref.gift
"$quizpack" import --format gift --level 1 noref.gift >/dev/null 2>/dev/full
[ $? -eq 1 ] || fail "import with its warning on a full stderr does not exit 1"

# A reader that goes away ends the tool quietly.
(trap '' PIPE; "$quizpack" dump cat1.dat 2>pipe.err | head -c 10 >/dev/null)
[ ! -s pipe.err ] || fail "a closed pipe is reported: $(cat pipe.err)"

# Names and script texts are spelt, never sent raw: an ESC, an OSC title, a right-to-left
# override.
esc=$(printf '\033')
rlo=$(printf '\342\200\256')
raw() { LC_ALL=C grep -q "$esc\|$rlo" "$1"; }
evil="x${esc}]0;owned$(printf '\007')${rlo}txt.csv"
"$quizpack" build "$evil" out.dat 2>err.txt
raw err.txt && fail "quizpack build: a name reaches stderr raw: $(cat -v err.txt)"
grep -qF 'x\x1B]0;owned\x07\u202Etxt.csv' err.txt || fail "quizpack: name not spelt: $(cat -v err.txt)"
"$quizpack" dump "$evil.dat" 2>err.txt
raw err.txt && fail "quizpack dump: a name reaches stderr raw: $(cat -v err.txt)"
"$quizpack" "bulid$esc" 2>err.txt
raw err.txt && fail "quizpack: a command word reaches stderr raw: $(cat -v err.txt)"
cp blue "$evil.png"
"$planepic" split "$evil.png" planes 2>err.txt
raw err.txt && fail "planepic: a name reaches stderr raw: $(cat -v err.txt)"
"$planepic" join "$evil" out.png 2>err.txt
raw err.txt && fail "planepic join: a name reaches stderr raw: $(cat -v err.txt)"
"$replay" "$evil.script" 2>err.txt
raw err.txt && fail "replay: a name reaches stderr raw: $(cat -v err.txt)"
printf 'key a\n%s[2J\n' "$esc" >step.script
"$replay" step.script 2>err.txt
raw err.txt && fail "replay: an unknown step reaches stderr raw: $(cat -v err.txt)"
grep -qF 'unknown step: \x1B[2J' err.txt || fail "replay: unknown step not spelt: $(cat -v err.txt)"
printf 'key Ctrl+%s[2J\n' "$esc" >key.script
"$replay" key.script 2>err.txt
raw err.txt && fail "replay: an unknown key reaches stderr raw: $(cat -v err.txt)"
printf 'type a%sb\n' "$rlo" >type.script
"$replay" type.script 2>err.txt
raw err.txt && fail "replay: a typed character reaches stderr raw: $(cat -v err.txt)"

# A file's name becomes no structure of a GIFT export: its lines stay in the category's name.
cp cat1.dat "$(printf 'a\n\n::Injected::Q{=x ~y ~z ~w}\n\nb').dat"
"$quizpack" export --format gift ./a*b.dat >inj.gift || fail "export of an odd name"
grep -q '^::Injected::' inj.gift && fail "a file name became a question in the export"
[ "$(grep -c '^[$]CATEGORY:' inj.gift)" -eq 4 ] || fail "not one category a level: $(grep CATEGORY inj.gift)"

# Words left over are named in the order given.
"$quizpack" dump a b c 2>err.txt
grep -q 'not expected: b c$' err.txt || fail "extra words out of order: $(head -1 err.txt)"
"$replay" s.script a b 2>err.txt
grep -q 'not expected: a b$' err.txt || fail "replay: extra words out of order: $(head -1 err.txt)"

# A folder copied from someone else, its outputs links to files of the user's elsewhere.
mkdir -p crafted home
echo mine >home/precious
ln -s "$dir/home/precious" crafted/cat1.dat
ln -s "$dir/home/precious" crafted/red
"$quizpack" build --fill "$csv" crafted/cat1.dat 2>err.txt && fail "build wrote through a link out"
grep -q 'outside its folder' err.txt || fail "build: no reason for the link: $(cat err.txt)"
"$planepic" join . title.png || fail "join"
"$planepic" split title.png crafted 2>err.txt && fail "split wrote through a link out"
grep -q 'crafted/red: Is a symbolic link' err.txt || fail "split: no reason for the link: $(cat err.txt)"
[ ! -e crafted/blue ] || fail "split wrote part of its set"
"$quizpack" export --format gift cat1.dat >/dev/null
[ "$(cat home/precious)" = mine ] || fail "a file was replaced through a link"
"$quizpack" build --fill --follow-links "$csv" crafted/cat1.dat 2>/dev/null ||
  fail "--follow-links does not write through the link"
cmp -s home/precious cat1.dat || fail "--follow-links did not write the file the link names"
cp cat1.dat ro.dat && chmod 444 ro.dat
"$quizpack" build --fill "$csv" ro.dat 2>err.txt && fail "build replaced a read-only file"
grep -q 'ro.dat: Is read-only' err.txt || fail "read-only: $(cat err.txt)"
"$quizpack" build --fill --force "$csv" ro.dat 2>/dev/null || fail "--force does not replace it"

[ $failed -eq 0 ] && echo "tool streams: all checks passed"
exit $failed
