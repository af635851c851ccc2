#!/usr/bin/env bash
# The Debian packages that debian_package_build made, as a player finds them: their fields and
# files; the launcher starting the game among its files wherever the tree is unpacked (and in a
# folder of one's own); the same from `cmake --install` to another prefix. Then, as root where
# neither package is installed yet, the packages installed with apt, the game started from its
# menu entry and from `bible-quiz` in a terminal, its window showing the title and its icon, and
# both packages removed without a trace; in between, the packages' own smoke tests
# (debian/tests) run on them with autopkgtest. Elsewhere the unpacked game is started instead.
# Usage: package_test.sh PACKAGE_DIR BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
dir=$1
build=$2
src=$3
version=$4
source "$src/tests/e2e/xvfb.sh"

arch=$(dpkg --print-architecture)
# The packages' version: the project's, then Debian's revision.
deb_version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
[ "${deb_version%-*}" = "$version" ] ||
  e2e_fail "debian/changelog's version $deb_version is not a packaging of the project's $version"
game_deb=$dir/bible-quiz_${deb_version}_$arch.deb
tools_deb=$dir/bible-quiz-tools_${deb_version}_$arch.deb
for deb in "$game_deb" "$tools_deb"; do
  [ -f "$deb" ] || e2e_fail "no $(basename "$deb") in $dir: $(ls "$dir")"
done
id=io.github.bible_quiz.bible_quiz
files=(blue green red bright cat1.dat cat2.dat cat3.dat cat4.dat cat5.dat)

# The control fields: the game without the tools' libraries, the KJV for quizpack's checks.
field() { dpkg-deb -f "$1" "$2"; }
has_depends() {
  local deb=$1 lib
  shift
  for lib in "$@"; do
    [[ ", $(field "$deb" Depends)," == *", $lib "* ]] ||
      e2e_fail "$(basename "$deb"): Depends lacks $lib: $(field "$deb" Depends)"
  done
}
for deb in "$game_deb" "$tools_deb"; do
  [ "$(field "$deb" Version)" = "$deb_version" ] ||
    e2e_fail "Version $(field "$deb" Version) is not debian/changelog's $deb_version"
done
[ "$(field "$game_deb" Section)" = games ] || e2e_fail "the game's Section: $(field "$game_deb" Section)"
has_depends "$game_deb" libc6 libstdc++6 libsdl2-2.0-0
[[ $(field "$game_deb" Depends) != *libsword* ]] || e2e_fail "the game depends on SWORD"
has_depends "$tools_deb" libc6 libstdc++6 libpng16-16 libsword1.9.0
[ "$(field "$tools_deb" Recommends)" = sword-text-kjv ] ||
  e2e_fail "the tools' Recommends: $(field "$tools_deb" Recommends)"

# Every file, and nothing else.
listing() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print substr($6, 3), $1 }' | sort; }
expected=$(
  {
    echo "usr/games/bible-quiz -rwxr-xr-x"
    echo "usr/libexec/bible-quiz/bible-quiz -rwxr-xr-x"
    for f in "${files[@]}"; do echo "usr/share/games/bible-quiz/$f -rw-r--r--"; done
    for s in 32 48 128 256; do echo "usr/share/icons/hicolor/${s}x$s/apps/$id.png -rw-r--r--"; done
    printf '%s -rw-r--r--\n' "usr/share/applications/$id.desktop" \
      "usr/share/metainfo/$id.metainfo.xml" usr/share/man/man6/bible-quiz.6.gz \
      usr/share/doc/bible-quiz/copyright usr/share/doc/bible-quiz/changelog.Debian.gz \
      usr/share/lintian/overrides/bible-quiz
  } | sort
)
actual=$(listing "$game_deb")
[ "$actual" = "$expected" ] ||
  e2e_fail "the game's files differ: $(diff <(echo "$expected") <(echo "$actual"))"
doc=usr/share/doc/bible-quiz-tools
expected=$(
  {
    printf '%s -rwxr-xr-x\n' usr/bin/quizpack usr/bin/planepic usr/bin/bible-quiz-replay
    # quizpack's reader of the King James text, loaded only by the commands that read it.
    echo "usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/bible-quiz/quizpack-kjv.so -rw-r--r--"
    printf '%s -rw-r--r--\n' usr/share/man/man1/quizpack.1.gz usr/share/man/man1/planepic.1.gz \
      usr/share/man/man1/bible-quiz-replay.1.gz "$doc/copyright" "$doc/changelog.Debian.gz" \
      "$doc/question-files.md" "$doc/replay.md" "$doc/planepic.md" "$doc/examples/title.script" \
      usr/share/lintian/overrides/bible-quiz-tools
  } | sort
)
actual=$(listing "$tools_deb")
[ "$actual" = "$expected" ] ||
  e2e_fail "the tools' files differ: $(diff <(echo "$expected") <(echo "$actual"))"

root=$e2e_tmp/root
if ! dpkg-deb -x "$game_deb" "$root" || ! dpkg-deb -x "$tools_deb" "$root"; then
  e2e_fail "dpkg-deb -x failed"
fi
# The installed metadata, as the desktop's tools check a whole tree (the desktop entry included).
appstreamcli validate-tree --pedantic --no-net "$root" >"$e2e_tmp/appstream.log" 2>&1 ||
  e2e_fail "appstreamcli validate-tree: $(cat "$e2e_tmp/appstream.log")"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  e2e_fail "the metainfo file has no release $version"
grep -qx "Exec=/usr/games/bible-quiz" "$root/usr/share/applications/$id.desktop" ||
  e2e_fail "the desktop entry does not start /usr/games/bible-quiz"
grep -qx "Exec=/usr/games/bible-quiz --own-questions" "$root/usr/share/applications/$id.desktop" ||
  e2e_fail "the desktop entry's action Play my own questions... does not start /usr/games/bible-quiz --own-questions"
# The manual pages name the folders of the package.
zgrep -q '^cp \\-r /usr/share/games/bible\\-quiz ' "$root/usr/share/man/man6/bible-quiz.6.gz" ||
  e2e_fail "bible-quiz(6) does not name /usr/share/games/bible-quiz"
zgrep -q '^\.I /usr/share/doc/bible-quiz-tools/replay.md' \
  "$root/usr/share/man/man1/bible-quiz-replay.1.gz" ||
  e2e_fail "bible-quiz-replay(1) does not name /usr/share/doc/bible-quiz-tools/replay.md"

# A launcher with a stand-in game that tells where it was started: in the files beside it,
# through a link, in a folder of one's own.
check_launcher() {
  local launcher=$1 game=$2 files_dir
  files_dir=$(cd "$3" && pwd -P)
  mv "$game" "$game.real"
  printf '#!/bin/sh\npwd -P\nLC_ALL=C ls\n' >"$game"
  chmod 755 "$game"
  local where own=$e2e_tmp/own
  where=$("$launcher") || e2e_fail "$launcher failed"
  [ "$where" = "$(printf '%s\n' "$files_dir" blue bright cat1.dat cat2.dat cat3.dat cat4.dat cat5.dat green red)" ] ||
    e2e_fail "$launcher started the game in the wrong folder: $where"
  mkdir -p "$own"
  where=$("$launcher" "$own") || e2e_fail "$launcher failed on a folder of one's own"
  [ "$where" = "$(cd "$own" && pwd -P)" ] || e2e_fail "the game did not start in the folder given: $where"
  mkdir -p "$e2e_tmp/-dashed"
  where=$(cd "$e2e_tmp" && "$launcher" -- -dashed) || e2e_fail "$launcher -- -dashed failed"
  [ "$where" = "$(cd "$e2e_tmp/-dashed" && pwd -P)" ] || e2e_fail "-- FOLDER started in $where"
  ln -sf "$launcher" "$e2e_tmp/linked"
  [ "$("$e2e_tmp/linked" | head -n1)" = "$files_dir" ] || e2e_fail "a link to $launcher lost the game's files"
  "$launcher" --help | grep -qF "$files_dir" || e2e_fail "$launcher --help does not name $files_dir"
  [ "$("$launcher" --version)" = "bible-quiz $version" ] || e2e_fail "--version: $("$launcher" --version)"
  "$launcher" "$own/none" 2>/dev/null && e2e_fail "$launcher accepted a folder that is not there"
  printf '#!/bin/sh\necho "$*"\n' >"$game"
  [ "$("$launcher" --speak --high-contrast "$own")" = "--speak --high-contrast" ] ||
    e2e_fail "$launcher did not pass --speak and --high-contrast on to the game"
  check_own_questions "$launcher" "$game" "$files_dir"
  mv "$game.real" "$game"
}

# Play my own questions...: the folder asked of a stand-in zenity holds a .dat under a
# browser's name and a CSV; the game plays them among its own files, and the folder stays as
# it was.
check_own_questions() {
  local launcher=$1 game=$2 files_dir=$3 own=$e2e_tmp/own-questions stub=$e2e_tmp/stub where
  mkdir -p "$own" "$stub"
  cp "$files_dir/cat1.dat" "$own/CAT2 (1).DAT"
  printf '%s\n' 'level;question;a;b;c;d;answer;reference' \
    '1;Who built the ark?;Noah;Moses;Abraham;David;a;Genesis 6:22' \
    '2;Who was thrown to the lions?;Ezra;Daniel;Micah;Amos;b;Daniel 6:16' \
    '3;Who led Israel over Jordan?;Joshua;Caleb;Gideon;Samson;a;Joshua 3:17' \
    '4;Who judged Israel under a palm tree?;Miriam;Huldah;Deborah;Anna;c;Judges 4:5' >"$own/cat4.csv"
  printf '#!/bin/sh\necho "%s"\n' "$own" >"$stub/zenity"
  chmod 755 "$stub/zenity"
  # shellcheck disable=SC2016 # the stand-in game's own words
  printf '#!/bin/sh\nfor f in cat1.dat cat2.dat cat4.dat; do cmp -s "$f" "%s/$f" && echo "$f installed" || echo "$f own"; done\n' \
    "$files_dir" >"$game"
  where=$(PATH="$stub:$(dirname "$launcher")/../bin:$PATH" "$launcher" --own-questions) ||
    e2e_fail "$launcher --own-questions failed: $where"
  [ "$where" = "$(printf '%s\n' 'cat1.dat installed' 'cat2.dat own' 'cat4.dat own')" ] ||
    e2e_fail "$launcher --own-questions did not play the folder's questions: $where"
  [ "$(LC_ALL=C ls "$own")" = "$(printf '%s\n' 'CAT2 (1).DAT' cat4.csv)" ] ||
    e2e_fail "$launcher --own-questions changed the folder: $(ls "$own")"
  # Cancelled, the chooser starts nothing.
  printf '#!/bin/sh\nexit 1\n' >"$stub/zenity"
  where=$(PATH="$stub:$PATH" "$launcher" --own-questions) && e2e_fail "a cancelled choice started the game"
  [ -z "$where" ] || e2e_fail "a cancelled choice started the game: $where"
}
check_launcher "$root/usr/games/bible-quiz" "$root/usr/libexec/bible-quiz/bible-quiz" \
  "$root/usr/share/games/bible-quiz"

# The same tree from `cmake --install` to a prefix of one's own, in the usual layout.
prefix=$e2e_tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$e2e_tmp/install.log" 2>&1 ||
  e2e_fail "cmake --install: $(tail -n 20 "$e2e_tmp/install.log")"
check_launcher "$prefix/bin/bible-quiz" "$prefix/libexec/bible-quiz/bible-quiz" \
  "$prefix/share/bible-quiz"
grep -qx "Exec=$prefix/bin/bible-quiz" "$prefix/share/applications/$id.desktop" ||
  e2e_fail "the desktop entry installed in $prefix does not start $prefix/bin/bible-quiz"
desktop-file-validate "$prefix/share/applications/$id.desktop" ||
  e2e_fail "the desktop entry installed in $prefix is not valid"
zgrep -qF "$prefix/share/bible\\-quiz" "$prefix/share/man/man6/bible-quiz.6.gz" ||
  e2e_fail "bible-quiz(6) installed in $prefix does not name its files there"

# The packages installed for real, where this may be done: as root, with neither installed
# already (a player's own install is left alone), one such test at a time on this machine.
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }
apt=(apt-get -o DPkg::Lock::Timeout=300 -y -q)
system=
if [ "$(id -u)" -ne 0 ]; then
  why="not root"
elif ! exec 9>/run/lock/bible-quiz-package-test.lock || ! flock -w 600 9; then
  why="another package test holds the lock"
elif installed bible-quiz || installed bible-quiz-tools; then
  why="bible-quiz is installed here already"
else
  system=yes
fi
remove_packages() {
  [ -n "$system" ] && "${apt[@]}" purge bible-quiz bible-quiz-tools >"$e2e_tmp/purge.log" 2>&1
  system=
}
trap 'remove_packages; e2e_cleanup' EXIT

if [ -n "$system" ]; then
  # apt reads a local package as its own user, who cannot see into the test's private folder.
  chmod 755 "$e2e_tmp" && cp "$game_deb" "$tools_deb" "$e2e_tmp/" && chmod 644 "$e2e_tmp"/*.deb
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$e2e_tmp/$(basename "$game_deb")" \
    "$e2e_tmp/$(basename "$tools_deb")" >"$e2e_tmp/apt.log" 2>&1 ||
    e2e_fail "apt-get install: $(tail -n 20 "$e2e_tmp/apt.log")"
  owned=$(dpkg -L bible-quiz bible-quiz-tools | sort -u)
  for f in /usr/games/bible-quiz /usr/bin/quizpack "/usr/share/applications/$id.desktop"; do
    grep -qx "$f" <<<"$owned" || e2e_fail "apt installed no $f"
  done
  # quizpack finds its reader of the King James text where the package put it.
  if grep -qs '^Abbreviation=KJV' /usr/share/sword/mods.d/*.conf; then
    checked=$(/usr/bin/quizpack check /usr/share/games/bible-quiz/cat1.dat 2>&1) ||
      e2e_fail "the installed quizpack check failed: $checked"
    [[ $checked != *"not installed"* ]] || e2e_fail "the installed quizpack read no KJV: $checked"
  fi
  # What a player's session runs: the menu entry's command, and bible-quiz on the PATH that a
  # login gives a user (root's has no /usr/games).
  menu_command=$(sed -n 's/^Exec=//p' "/usr/share/applications/$id.desktop" | head -n 1)
  user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs)
  [[ ":$user_path:" == *:/usr/games:* ]] || user_path=/usr/local/bin:/usr/bin:/bin:/usr/games
  starts=("menu entry|$menu_command" "terminal|/usr/bin/env PATH=$user_path bible-quiz")
  icon_48=/usr/share/icons/hicolor/48x48/apps/$id.png
else
  echo "(not installed with apt: $why; the unpacked game is started instead)"
  starts=("unpacked launcher|$root/usr/games/bible-quiz")
  icon_48=$root/usr/share/icons/hicolor/48x48/apps/$id.png
fi

# The real game: its window shows the title picture, which it reads from its files (a game
# that could not find them would end at once), and carries the game's icon.
if ! e2e_start_xvfb 800x600; then
  echo "SKIP: the packages are right; no X server here to start the game in"
  exit 77
fi
e2e_need xdotool import convert xprop od paste
for start in "${starts[@]}"; do
  how=${start%%|*}
  read -r -a command <<<"${start#*|}"
  e2e_launch / "${command[@]}"
  e2e_window
  mean=0
  for _ in $(seq 50); do
    timeout 5 import -window "$e2e_wid" "$e2e_tmp/window.png" 2>/dev/null &&
      mean=$(convert "$e2e_tmp/window.png" -colorspace gray -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m >= 0.1) }' && break
    kill -0 "$e2e_app_pid" 2>/dev/null || e2e_fail "from the $how, the game ended: $(head -c 500 "$e2e_tmp/app.err")"
    sleep 0.1
  done
  awk -v m="$mean" 'BEGIN { exit !(m >= 0.1) }' || e2e_fail "from the $how, no title picture (mean $mean)"
  # The window's icon, as the window manager reads it (width, height, then ARGB pixels), is the
  # installed 48-pixel icon.
  icon=$(xprop -id "$e2e_wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr , '\n' |
    awk 'NR > 2 { printf "%d %d %d %d\n", int($1 / 65536) % 256, int($1 / 256) % 256, $1 % 256, int($1 / 16777216) }')
  own_icon=$(convert "$icon_48" -depth 8 rgba:- | od -An -v -tu1 | tr -s ' ' '\n' | sed '/^$/d' |
    paste -d ' ' - - - -)
  [ "$(xprop -id "$e2e_wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | cut -d, -f1-2)" = "48, 48" ] ||
    e2e_fail "from the $how, the window has no 48x48 icon: $(xprop -id "$e2e_wid" _NET_WM_ICON | head -c 100)"
  [ "$icon" = "$own_icon" ] || e2e_fail "from the $how, the window's icon is not the game's"
  kill -TERM "$e2e_app_pid"
  e2e_wait_exit 5
  [ -z "${e2e_status}" ] && e2e_fail "from the $how, the game did not end on SIGTERM"
done

# The packages' own smoke tests (debian/tests), run by autopkgtest on the packages installed
# here (its null runner: this machine is the test bed).
if [ -n "$system" ]; then
  dsc=$dir/bible-quiz_$deb_version.dsc
  timeout 600 autopkgtest --no-built-binaries "$dsc" -- null >"$e2e_tmp/autopkgtest.log" 2>&1 ||
    e2e_fail "autopkgtest on the installed packages: $(tail -n 30 "$e2e_tmp/autopkgtest.log")"
  sed -n '/@@@ summary$/,$p' "$e2e_tmp/autopkgtest.log" | grep -E ' PASS' | sed 's/^/autopkgtest: /'
fi

if [ -n "$system" ]; then
  remove_packages
  still=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' bible-quiz bible-quiz-tools 2>/dev/null |
    grep -v '^un ' || true)
  [ -z "$still" ] || e2e_fail "apt-get purge left: $still $(tail -n 5 "$e2e_tmp/purge.log")"
  left=$(while read -r f; do [ -f "$f" ] || [ -L "$f" ] && echo "$f"; done <<<"$owned")
  [ -z "$left" ] || e2e_fail "files left after the purge: $left"
  echo "PASS: installed with apt, started from the menu entry and from bible-quiz, removed cleanly"
fi
echo "PASS: $(basename "$game_deb") and $(basename "$tools_deb"): fields, files, launchers, the game's title and icon"
