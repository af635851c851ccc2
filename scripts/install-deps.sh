#!/usr/bin/env bash
# shellcheck disable=SC2034 # the groups below are read by name (declare -n)
# Installs the Debian packages that a make target needs, by group:
#   scripts/install-deps.sh GROUP...        (no group: play)
# Each make target names the groups it needs; to add a package, add it to its group's list.
# Idempotent: installs only what is missing and says what it installs.
set -euo pipefail

# Every group is complete from a minimal Debian 12 (debootstrap's minbase, as make test-fresh
# makes it): nothing is taken to be there but apt, and git and make to get this far.
#
# Building the game and its tools (quizpack builds the question files, ImageMagick cuts the
# icons out of the title picture), and playing it.
group_play=(
  g++ cmake ninja-build pkg-config make
  libsdl2-dev libasound2-dev libx11-dev zlib1g-dev libpng-dev
  libcli11-dev libsword-dev
  imagemagick
)
# make test (and CI): the test and benchmark libraries, the King James text that the question
# bank is checked against, the console fonts that the glyph table is checked against, the real
# window under Xvfb (xprop reads its icon), the desktop files' and manual pages' checkers, the
# package test (debhelper builds the packages, lintian checks them; dpkg-buildpackage asks for
# build-essential), the tests' own tools (git lists the tree to package, pgrep).
group_test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  sword-text-kjv console-setup-linux
  xvfb xauth xdotool imagemagick x11-utils
  desktop-file-utils appstream groff-base
  dpkg-dev file debhelper lintian build-essential autopkgtest
  git procps
)
# make lint: clang's format and checks, shellcheck over the scripts, and node for eslint (an npm
# package, below) over the page's and its tests' JavaScript
group_lint=(clang-format clang-tidy shellcheck nodejs)
# A build with clang (CI), and make fuzz (libFuzzer and clang's sanitizers).
group_clang=(clang libclang-rt-14-dev)
group_fuzz=(clang libclang-rt-14-dev)
# make perf and make bench (openbox: a window manager, so that the window can go full screen under Xvfb)
group_perf=(hyperfine time linux-perf openbox x11-utils)
# make web and its browser tests (make test): Emscripten, Chromium, node for the tests (npm,
# when the node installed has none of its own, below; the certificates npm checks the registry
# with) and python3 for make serve-web.
group_web=(emscripten chromium nodejs python3 ca-certificates)
# make package: dpkg-buildpackage with debhelper (the rest of debian/control's Build-Depends
# are play's)
group_package=(dpkg-dev debhelper build-essential git)
# make test-fresh: a Debian system made in a folder, entered in namespaces of its own (unshare),
# its window shown on an X server here and closed by a helper built from the tests' source.
group_fresh=(debootstrap util-linux git xvfb xauth xdotool imagemagick g++ libx11-dev)

# How long to wait for another apt or dpkg (an update at a desktop's first start, another build)
# to let go of its lock.
lock_timeout=300

[ $# -gt 0 ] || set -- play
packages=()
for group in "$@"; do
  if ! declare -p "group_$group" >/dev/null 2>&1; then
    echo "install-deps: no such group: $group" >&2
    exit 2
  fi
  declare -n list="group_$group"
  packages+=(${list[@]+"${list[@]}"})
  unset -n list
done

# The browser tests' and eslint's npm packages, as package-lock.json pins them, into
# node_modules; again only when the lock file changed.
want_web=
case " $* " in *" web "* | *" lint "*) want_web=1 ;; esac
# A node from elsewhere (NodeSource's) brings its own npm, and Debian's npm conflicts with it.
if [ -n "$want_web" ] && ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi
npm_packages() {
  [ -n "$want_web" ] || return 0
  local root stamp
  root=$(cd "$(dirname "$0")/.." && pwd)
  stamp=$root/node_modules/.bq-package-lock.json
  cmp -s "$root/package-lock.json" "$stamp" 2>/dev/null && return 0
  echo "install-deps: installing the browser tests' npm packages (package-lock.json)"
  rm -f "$stamp"
  # Without them only the browser tests cannot run: on a machine without the network they say so
  # and are skipped, the rest goes on. CI has the network, and there a skip would hide them all.
  if ! (cd "$root" && npm ci --no-audit --no-fund --loglevel=error); then
    case ${CI:-} in
      "" | false | 0) ;;
      *)
        echo "install-deps: npm ci failed (CI=$CI): the browser tests cannot run" >&2
        return 1
        ;;
    esac
    echo "install-deps: npm ci failed: the browser tests are skipped until it succeeds" >&2
    return 0
  fi
  cp "$root/package-lock.json" "$stamp"
}

missing=()
for p in ${packages[@]+"${packages[@]}"}; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    case " ${missing[*]-} " in *" $p "*) ;; *) missing+=("$p") ;; esac
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  npm_packages
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
echo "install-deps: (if another apt or dpkg is at work, waiting up to ${lock_timeout}s for it to finish)"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt=("${sudo[@]}" apt-get -o "DPkg::Lock::Timeout=$lock_timeout")

# apt-get waits for dpkg's lock itself, but not for the package lists' lock that `update` takes:
# that one is retried here, within the same time.
deadline=$((SECONDS + lock_timeout))
told=
until log=$("${apt[@]}" update -qq 2>&1); do
  if ! grep -q 'Could not get lock' <<<"$log" || [ $SECONDS -ge $deadline ]; then
    echo "$log" >&2
    exit 1
  fi
  if [ -z "$told" ]; then
    echo "install-deps: another apt holds the package lists; waiting up to ${lock_timeout}s"
    told=1
  fi
  sleep 5
done
[ -z "$log" ] || echo "$log"
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
npm_packages
