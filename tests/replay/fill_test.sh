#!/usr/bin/env bash
# A class's ten questions built with quizpack build --fill, played through a whole automatic game
# in the replay tool: every question drawn shows one of the ten. Built with --allow-short instead,
# the same game meets blank questions.
set -u
quizpack=$1
replay=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
for plane in blue green red bright; do
  { printf '\xfd\x00\xa0\x00\x00\x60\x6d'; head -c 28000 /dev/zero; } > "$plane"
done

cat > class.csv <<'CSV'
level,question,a,b,c,d,answer,reference
1,Who built the ark?,Noah,Moses,Abraham,David,a,Genesis 6:22
1,What did God divide from the darkness?,The light,The sea,The land,The sky,a,Genesis 1:4
1,Who was swallowed by a great fish?,Peter,Jonah,Paul,Elijah,b,Jonah 1:17
2,Whom did David strike with a stone from his sling?,Saul,Absalom,Goliath,Joab,c,1 Sam. 17:49
2,Which city's walls fell down flat?,Jericho,Ai,Gaza,Hebron,a,Josh. 6:20
2,Who was cast into the den of lions?,Daniel,Shadrach,Ezra,Nehemiah,a,Dan. 6:16
3,Who climbed up into a sycomore tree to see Jesus?,Levi,Zacchaeus,Nicodemus,Bartimaeus,b,Luke 19:4
3,"Saul, the apostle, was also called by which name?",Silas,Simon,Paul,Stephen,c,Acts 13:9
4,What did Elijah hear after the fire?,A trumpet,A still small voice,Thunder,A harp,b,1 Kings 19:12
4,Who wrote down the epistle to the Romans?,Tertius,Tychicus,Erastus,Luke,a,Rom. 16:22
CSV
# The question texts as the screen shows them, padded to the screen's 80 columns.
tail -n +2 class.csv | sed -E 's/^[0-9],("([^"]|"")*"|[^,]*),.*/\1/; s/^"(.*)"$/\1/; s/""/"/g' |
  while IFS= read -r q; do printf '%-80s\n' "$q"; done > questions.txt
[ "$(wc -l < questions.txt)" -eq 10 ] || fail "the ten questions were not read back"

# One player, the automatic game: 450 questions, each answered a, then the summary's key.
{
  printf 'time 10:00:00\nkey Space\nkey 1\ntype Ann\nkey Enter\nkey 2\n'
  for i in $(seq 1 450); do printf 'text screen%03d.txt\nkey a\nkey Space\n' "$i"; done
  printf 'key Enter\n'
} > game.script

play() {
  rm -f screen*.txt
  for k in 2 3 4 5; do cp cat1.dat "cat$k.dat"; done
  "$replay" game.script > /dev/null 2> replay.err || fail "the game did not end: $(cat replay.err)"
  local shots=(screen*.txt)
  [ ${#shots[@]} -eq 450 ] || fail "not 450 questions captured"
  # Row 7 of each question screen is its question.
  for f in screen*.txt; do sed -n 7p "$f"; done > asked.txt
}

"$quizpack" build class.csv cat1.dat 2> build.err && fail "a short level built without --fill"
grep -q "37 records would be blank (--fill repeats the level's questions to fill them, --allow-short leaves them blank)" build.err ||
  fail "build without --fill does not say what is blank: $(cat build.err)"

"$quizpack" build --fill class.csv cat1.dat 2> build.err || fail "build --fill: $(cat build.err)"
play
blank=$(grep -c '^ *$' asked.txt)
[ "$blank" -eq 0 ] || fail "$blank of 450 questions drawn were blank"
grep -vxFf questions.txt asked.txt > other.txt && fail "a question not of the ten: $(head -1 other.txt)"
[ "$(sort -u asked.txt | wc -l)" -eq 10 ] || fail "not all ten questions were asked"

"$quizpack" build --allow-short class.csv cat1.dat 2> /dev/null || fail "build --allow-short"
play
grep -q '^ *$' asked.txt || fail "the test would not see a blank question"
echo "fill: all checks passed"
