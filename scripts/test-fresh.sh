#!/usr/bin/env bash
# make test-fresh: the README's commands as a new user runs them on a bare Debian 12. Makes a
# minimal Debian system in a temporary folder (debootstrap, from this machine's own Debian
# mirror), gives it a user with sudo, and as that user: `sudo apt install git make`, a clone of
# this repository, `make play` until the title's first frame (the window shown on an X server of
# this machine, then closed as its close button does) and `make test`. Tells the time of each;
# removes all it made, however it ends.
#
# The system is entered through its own mount and process namespaces with pivot_root rather than
# chroot, so that its users can make the user namespaces Chromium's sandbox needs (the kernel
# refuses them inside a chroot). Its mounts exist only in those namespaces, and every process in
# them ends with the namespace.
#
#   scripts/test-fresh.sh            (as root; TMPDIR is where the system is made, 5 GB or so)
#   BQ_FRESH_KEEP=1 leaves the system's folder in place (its users' logs, npm's among them), and
#   JOBS, where set, is the builds' there as make's here.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
suite=bookworm
user=player
say() { printf 'test-fresh: %s\n' "$*"; }
die() {
  printf 'test-fresh: %s\n' "$*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || die "needs root: it makes a Debian system with debootstrap and enters it"
for tool in debootstrap unshare apt-get git Xvfb xdotool import convert g++; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh fresh installs it)"
done
git -C "$src" rev-parse --verify -q HEAD >/dev/null || die "$src is not a git repository with a commit"

# This machine's Debian sources for the suite (its updates and security updates too), as the
# new system's: the mirror is whatever this machine uses.
# shellcheck disable=SC2016  # apt's own $(FIELD) placeholders
sources=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' 'Component: main' |
  awk -v s="$suite" '$2 == s || $2 == s "-updates" || $2 == s "-security"' | sort -u)
mirror=$(awk -v s="$suite" '$2 == s { print $1; exit }' <<<"$sources")
[ -n "$mirror" ] || die "this machine's apt sources have no '$suite' with 'main' to take a mirror from"

work=$(mktemp -d "${TMPDIR:-/var/tmp}/bq-fresh.XXXXXX")
root=$work/root
pids=()
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  for pid in ${pids[@]+"${pids[@]}"}; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # Nothing of the system is mounted here (its mounts were in its own namespace), so removing the
  # folder cannot reach outside it; should a mount show, the folder is left and named.
  if grep -qF " $work/" /proc/self/mountinfo; then
    echo "test-fresh: $work still has mounts: left in place" >&2
  elif [ -n "${BQ_FRESH_KEEP:-}" ]; then
    echo "test-fresh: the system is left in $work/root (BQ_FRESH_KEEP)" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Runs a command in the new system, as root, in namespaces of its own: the system's folder as
# its root, /proc of its own processes, this machine's /dev, and the X server's sockets.
enter() {
  # shellcheck disable=SC2016  # expanded by the inner shell
  unshare --mount --pid --fork --kill-child --propagation private -- bash -euc '
    r=$1
    shift
    mount --bind "$r" "$r"
    mount -t proc proc "$r/proc"
    mount -t sysfs sysfs "$r/sys"
    mount --rbind /dev "$r/dev"
    if [ -d /tmp/.X11-unix ]; then
      mkdir -p "$r/tmp/.X11-unix"
      mount --bind /tmp/.X11-unix "$r/tmp/.X11-unix"
    fi
    cd "$r"
    mkdir -p .old-root
    pivot_root . .old-root
    cd /
    umount -l /.old-root
    rmdir /.old-root
    exec "$@"' enter "$root" "$@"
}
# A command line run as the user, in a login shell (the PATH and HOME a user has), in the home
# folder, with the display of this machine's X server.
as_user() {
  enter runuser -l "$user" -w DISPLAY,JOBS -c "$1"
}

elapsed() {
  local s=$1
  printf '%d min %02d s' $((s / 60)) $((s % 60))
}
step() {
  step_name=$1
  step_start=$SECONDS
}
done_step() {
  say "$step_name: $(elapsed $((SECONDS - step_start)))"
}

step "a minimal Debian 12 with debootstrap from $mirror"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  die "debootstrap failed: $(tail -n 5 "$work/debootstrap.log")"
while read -r uri release; do
  echo "deb $uri $release main"
done <<<"$sources" >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The certificate authorities this machine's administrator added, trusted there too (Debian's
# ca-certificates takes them in when it is installed): where this machine reaches the internet
# through a proxy that opens TLS, npm ci can reach its registry in no other way (it fails with
# SELF_SIGNED_CERT_IN_CHAIN), while apt, on plain http, gets through regardless.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -R /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
# The packages this machine has downloaded already, linked into the system's own cache rather
# than downloaded again (a copy of its own: apt here and apt there never share a lock).
cp -l -n /var/cache/apt/archives/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
# What a Debian installer leaves: current package lists, sudo, and a user allowed to use it
# (here without a password, since nobody is there to type it).
enter sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo &&
  useradd -m -s /bin/bash -G sudo $user &&
  echo '$user ALL=(ALL:ALL) NOPASSWD: ALL' >/etc/sudoers.d/$user" >"$work/setup.log" 2>&1 ||
  die "setting up the system failed: $(tail -n 5 "$work/setup.log")"
git -C "$src" bundle create -q "$root/srv/bible-quiz.bundle" HEAD
done_step

# An X server here, whose sockets the system shares; and the helper that closes a window as its
# close button does (built here from the tests' own source).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
g++ -O1 -o "$work/close-window" "$src/tests/e2e/close_window.cpp" -lX11
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || die "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY

step "sudo apt install git make"
as_user 'yes | sudo apt install git make' >"$work/apt.log" 2>&1 ||
  die "sudo apt install git make failed: $(tail -n 10 "$work/apt.log")"
done_step

step "git clone"
as_user 'git -c advice.detachedHead=false clone -q /srv/bible-quiz.bundle bible-quiz' >"$work/clone.log" 2>&1 ||
  die "git clone failed: $(tail -n 5 "$work/clone.log")"
done_step

# make play, until its window shows the title picture.
step "make play, to the title's first frame"
as_user 'cd bible-quiz && make play' >"$work/play.log" 2>&1 &
play_pid=$!
pids+=("$play_pid")
window=
mean=0
until [ -n "$window" ] && awk -v m="$mean" 'BEGIN { exit !(m >= 0.1) }'; do
  kill -0 "$play_pid" 2>/dev/null || die "make play ended before the title: $(tail -n 20 "$work/play.log")"
  [ $((SECONDS - step_start)) -lt 3600 ] || die "no title within an hour: $(tail -n 20 "$work/play.log")"
  sleep 1
  window=$(xdotool search --onlyvisible --name '^Bible Quiz$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && timeout 5 import -window "$window" "$work/title.png" 2>/dev/null &&
    mean=$(convert "$work/title.png" -colorspace gray -format '%[fx:mean]' info:)
done
done_step
"$work/close-window" "$window"
play_status=0
wait "$play_pid" || play_status=$?
[ "$play_status" -eq 0 ] || die "make play ended with status $play_status once its window was closed: $(tail -n 20 "$work/play.log")"
say "the window closed, make play ended with status 0"

step "make test"
if ! as_user 'cd bible-quiz && make test' >"$work/test.log" 2>&1; then
  grep -E '^[0-9]+% tests passed|\*\*\*Failed|\(Failed\)|Error' "$work/test.log" | tail -n 30 >&2
  die "make test failed: $(tail -n 30 "$work/test.log")"
fi
done_step
# The system has the network (apt has just used it), so npm ci failing there is a fault, not a
# player's machine offline: the browser tests it skipped would otherwise pass unseen.
if grep -q '^install-deps: npm ci failed' "$work/test.log"; then
  die "npm ci failed in the new system: $(grep -E '^npm (ERR!|error)' "$work/test.log" | head -n 20)"
fi
grep -E '^[0-9]+% tests passed' "$work/test.log" | sed 's/^/test-fresh: /'
say "browser tests passed: $(grep -cE 'Test +#[0-9]+: web_[^ ]* .*Passed' "$work/test.log" || true)"
# What was skipped there, and why (ctest keeps each test's output in its log).
grep -hE '^(skipped|SKIP): ' "$root/home/$user/bible-quiz/build/Testing/Temporary/LastTest.log" |
  sort | uniq -c | sed 's/^ */test-fresh: skipped: /' || true
say "passed"
