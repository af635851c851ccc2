#!/usr/bin/env bash
# Builds the Debian package from a build tree into a folder of its own, unpacks it as dpkg would
# install it, and checks it as a player would find it: its fields and files, the launcher
# starting the game among its files (or in a folder of one's own), and the game's window.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build=$1
src=$2
version=$3
source "$src/tests/e2e/xvfb.sh"

deb_dir=$e2e_tmp/deb
root=$e2e_tmp/root
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$deb_dir" >"$e2e_tmp/cpack.log" 2>&1 ||
  e2e_fail "cpack: $(tail -n 20 "$e2e_tmp/cpack.log")"
deb=$deb_dir/bible-quiz_${version}-1_$(dpkg --print-architecture).deb
[ -f "$deb" ] || e2e_fail "no $(basename "$deb") in: $(ls "$deb_dir")"

# The control fields: the libraries the programs link, and the KJV for quizpack's checks.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = bible-quiz ] || e2e_fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || e2e_fail "Version: $(field Version)"
[ "$(field Section)" = games ] || e2e_fail "Section: $(field Section)"
depends=$(field Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16 libcsv3 libsword1.9.0; do
  [[ ", $depends," == *", $lib "* ]] || e2e_fail "Depends lacks $lib: $depends"
done
[ "$(field Recommends)" = sword-text-kjv ] || e2e_fail "Recommends: $(field Recommends)"

# Every file, and nothing else.
dpkg-deb -x "$deb" "$root" || e2e_fail "dpkg-deb -x failed"
id=io.github.bible_quiz.BibleQuiz
expected=$(
  {
    printf '%s 755\n' usr/bin/bible-quiz usr/bin/quizpack usr/bin/planepic usr/bin/bible-quiz-replay \
      usr/libexec/bible-quiz/bible-quiz
    for f in blue green red bright cat1.dat cat2.dat cat3.dat cat4.dat cat5.dat; do
      echo "usr/share/bible-quiz/$f 644"
    done
    for s in 32 48 128 256; do echo "usr/share/icons/hicolor/${s}x$s/apps/$id.png 644"; done
    printf '%s 644\n' "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
      usr/share/man/man6/bible-quiz.6.gz usr/share/man/man1/quizpack.1.gz \
      usr/share/man/man1/planepic.1.gz usr/share/man/man1/bible-quiz-replay.1.gz \
      usr/share/doc/bible-quiz/copyright usr/share/doc/bible-quiz/question-files.md \
      usr/share/doc/bible-quiz/replay.md usr/share/doc/bible-quiz/planepic.md
  } | sort
)
actual=$(cd "$root" && find . ! -type d -printf '%P %m\n' | sort)
[ "$actual" = "$expected" ] ||
  e2e_fail "the package's files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$actual"))"

# The installed metadata, as the desktop's tools check a whole tree (the desktop entry included).
appstreamcli validate-tree --no-net "$root" >"$e2e_tmp/appstream.log" 2>&1 ||
  e2e_fail "appstreamcli validate-tree: $(cat "$e2e_tmp/appstream.log")"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  e2e_fail "the metainfo file has no release $version"
grep -qx "Exec=bible-quiz" "$root/usr/share/applications/$id.desktop" ||
  e2e_fail "the desktop entry does not start the launcher"
# The manual pages name the folders of the package.
zgrep -q "^cp \\\\-r /usr/share/bible\\\\-quiz " "$root/usr/share/man/man6/bible-quiz.6.gz" ||
  e2e_fail "bible-quiz(6) does not name /usr/share/bible-quiz"

# The launcher, with a stand-in game that tells where it was started.
launcher=$root/usr/bin/bible-quiz
game=$root/usr/libexec/bible-quiz/bible-quiz
files=$(cd "$root/usr/share/bible-quiz" && pwd -P)
mv "$game" "$game.real"
printf '#!/bin/sh\npwd -P\nLC_ALL=C ls\n' >"$game"
chmod 755 "$game"
where=$("$launcher") || e2e_fail "the launcher failed"
[ "$where" = "$(printf '%s\n' "$files" blue bright cat1.dat cat2.dat cat3.dat cat4.dat cat5.dat green red)" ] ||
  e2e_fail "the launcher started the game in the wrong folder: $where"
own=$e2e_tmp/own
mkdir "$own"
where=$("$launcher" "$own") || e2e_fail "the launcher failed on a folder of one's own"
[ "$where" = "$(cd "$own" && pwd -P)" ] || e2e_fail "the game did not start in the folder given: $where"
ln -s "$launcher" "$e2e_tmp/linked"
[ "$("$e2e_tmp/linked" | head -n1)" = "$files" ] || e2e_fail "a link to the launcher lost the game's files"
"$launcher" --help | grep -qF "$files" || e2e_fail "the launcher's help does not name $files"
[ "$("$launcher" --version)" = "bible-quiz $version" ] || e2e_fail "--version: $("$launcher" --version)"
"$launcher" "$own/none" 2>/dev/null && e2e_fail "the launcher accepted a folder that is not there"
mv "$game.real" "$game"

# The real game from the launcher: its window shows the title picture, which it reads from its
# files (a game that could not find them would end at once with an error).
if ! e2e_start_xvfb 800x600; then
  echo "SKIP: the package is right; no X server here to start the game in"
  exit 77
fi
e2e_need xdotool import convert
e2e_launch "$e2e_tmp" "$launcher"
e2e_window
mean=0
for _ in $(seq 50); do
  timeout 5 import -window "$e2e_wid" "$e2e_tmp/window.png" 2>/dev/null &&
    mean=$(convert "$e2e_tmp/window.png" -colorspace gray -format '%[fx:mean]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m >= 0.1) }' && break
  kill -0 "$e2e_app_pid" 2>/dev/null || e2e_fail "the game ended: $(head -c 500 "$e2e_tmp/app.err")"
  sleep 0.1
done
awk -v m="$mean" 'BEGIN { exit !(m >= 0.1) }' || e2e_fail "no title picture in the window (mean $mean)"
echo "PASS: $(basename "$deb"): its fields, its files, the launcher, and the game's title from it"
