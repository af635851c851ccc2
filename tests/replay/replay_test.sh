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

# Captures go only into the capture folder, by a plain name of their kind, and replace nothing
# but an earlier capture: a script sent with a bug report cannot harm the one who plays it.
cp "$replay" bible-quiz && chmod 755 bible-quiz
for step in 'text ../bible-quiz' 'text ../bible-quiz.txt' 'png /tmp/x.png' 'png cat1.dat' \
  'text bible-quiz' 'text .profile.txt' 'png4x3 ..png' "text a$(printf '\033')b.txt"; do
  printf 'time 08:30:00\n%s\n' "$step" > evil.script
  "$replay" evil.script 2>err.txt; status=$?
  [ $status -eq 2 ] || fail "'$step' is a bad script, got $status"
  grep -q 'evil.script:2: .*capture' err.txt || fail "'$step' refused without the reason: $(cat err.txt)"
done
cmp -s bible-quiz "$replay" || fail "the game's binary was replaced"
printf 'time 08:30:00\ntext x.txt\n' > x.txt
"$replay" x.txt 2>err.txt; [ $? -eq 1 ] || fail "a capture over its own script did not fail"
grep -q 'x.txt: Is not an earlier text capture' err.txt || fail "script overwritten: $(cat err.txt)"
grep -q '^time' x.txt || fail "the script was replaced by its capture"
printf 'my notes\n' > notes.txt
printf 'text notes.txt\n' > notes.script
"$replay" notes.script 2>err.txt; [ $? -eq 1 ] || fail "a capture over a file of one's own did not fail"
[ "$(cat notes.txt)" = "my notes" ] || fail "notes.txt was replaced"
printf 'png title.txt.png\ntext title.png.txt\n' > kinds.script
cp title.txt title.txt.png
cp title.png title.png.txt
"$replay" kinds.script 2>err.txt; [ $? -eq 1 ] || fail "a text capture was taken for a PNG capture"
# An earlier capture is replaced, as a new file of mode 0644, but not through a link or when
# it has been made executable.
chmod 600 title.txt
"$replay" title.script >/dev/null 2>err.txt; [ $? -eq 3 ] || fail "earlier captures not replaced: $(cat err.txt)"
[ "$(stat -c %a title.txt)" = 644 ] || fail "a capture's mode is $(stat -c %a title.txt), not 644"
mkdir -p elsewhere && cp title.txt elsewhere/t.txt && ln -sf elsewhere/t.txt link.txt
printf 'text link.txt\n' > link.script
"$replay" link.script 2>err.txt; [ $? -eq 1 ] || fail "a capture was written through a link"
grep -q 'link.txt: Is a symbolic link' err.txt || fail "link: $(cat err.txt)"
chmod 755 title.txt
"$replay" title.script >/dev/null 2>err.txt; [ $? -eq 1 ] || fail "an executable capture was replaced"
grep -q 'title.txt: Is an executable' err.txt || fail "executable: $(cat err.txt)"
chmod 644 title.txt
# By default into the script's folder; --captures names another.
mkdir -p sub out
printf '\xef\xbb\xbftime 08:30:00\ntext shot.txt\n' > sub/shot.script
"$replay" sub/shot.script 2>err.txt; [ $? -eq 3 ] || fail "a script with a byte-order mark: $(cat err.txt)"
{ [ -f sub/shot.txt ] && [ ! -e shot.txt ]; } || fail "the capture is not in the script's folder"
"$replay" --captures out sub/shot.script 2>/dev/null
[ -f out/shot.txt ] || fail "--captures out wrote no out/shot.txt"

rm red
printf 'key a\n' > missing.script
"$replay" missing.script 2>err.txt; status=$?
[ $status -eq 1 ] || fail "a missing picture file exits 1, got $status"
grep -q 'red' err.txt || fail "error does not name the file: $(cat err.txt)"
echo "replay: all checks passed"
