#!/usr/bin/env bash
# The replay tool as a user runs it: a script in, captures and an exit status out.
set -u
replay=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
for plane in blue green red bright; do
  { printf '\xfd\x00\xa0\x00\x00\x60\x6d'; head -c 28000 /dev/zero; } > "$plane"
done
fail() { echo "FAIL: $*"; exit 1; }

cat > title.script <<'S'
time 08:30:00
# the title waits for a key: capture it, then run out
text title.txt
png title.png
png4x3 title43.png
beeps
S
out=$("$replay" title.script 2>err.txt); status=$?
[ $status -eq 3 ] || fail "a script that runs out exits 3, got $status"
[ "$out" = "0" ] || fail "beeps printed '$out'"
grep -q 'ran out' err.txt || fail "no word on the script running out"
[ "$(sed -n 23p title.txt | cut -c30-55)" = "Press any key to continue." ] || fail "prompt not at row 23, column 30"
[ "$(wc -l < title.txt)" -eq 51 ] || fail "text capture is not 25 + 1 + 25 lines"
sed -n 49p title.txt | cut -c59-60 | grep -qx 0f || fail "prompt is not white on black"
file_size() { stat -c %s "$1"; }
[ "$(file_size title.png)" -gt 100 ] || fail "no PNG"
png_size() { od -An -tx1 -j16 -N8 "$1" | tr -d ' \n'; }
[ "$(png_size title.png)" = "000002800000015e" ] || fail "png is not 640x350"
[ "$(png_size title43.png)" = "00000280000001e0" ] || fail "png4x3 is not 640x480"

printf 'key Up\nwait x\n' > bad.script
"$replay" bad.script 2>err.txt; status=$?
[ $status -eq 2 ] || fail "a bad script exits 2, got $status"
grep -q 'bad.script:2:' err.txt || fail "bad script message lacks its line: $(cat err.txt)"

printf 'key Hyper\n' > bad2.script
"$replay" bad2.script 2>err.txt; [ $? -eq 2 ] || fail "unknown key name is a bad script"

# Keys as the PC types them: Caps Lock turns the letter keys to capitals.
printf 'key Enter\nkey 1\nlock CapsLock on\ntype abc\ntype D\ntext caps.txt\n' > caps.script
"$replay" caps.script 2>err.txt; [ $? -eq 3 ] || fail "the name script did not stop at the name"
grep -q 'first name? ABCd' caps.txt || fail "Caps Lock did not type capitals: $(grep name caps.txt)"

{ printf 'key Up\ntype '; head -c 5000 /dev/zero | tr '\0' a; printf '\n'; } > long.script
"$replay" long.script 2>err.txt; status=$?
[ $status -eq 2 ] || fail "a line of 5000 bytes is a bad script, got $status"
grep -q 'long.script:2: is longer than 4096 bytes' err.txt || fail "long line: $(cat err.txt)"

rm red
printf 'key a\n' > missing.script
"$replay" missing.script 2>err.txt; status=$?
[ $status -eq 1 ] || fail "a missing picture file exits 1, got $status"
grep -q 'red' err.txt || fail "error does not name the file: $(cat err.txt)"
echo "replay: all checks passed"
