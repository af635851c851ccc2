# shellcheck shell=bash
# Shared by the end-to-end tests and the idle benchmark (sourced, not run): a private X server,
# the game's window in it, and a cleanup that leaves nothing running. E2E_KEEP=DIR keeps the
# screenshots and logs of a run there.

e2e_tmp=$(mktemp -d "${TMPDIR:-/tmp}/bq-e2e.XXXXXX")
# A state folder of the run's own: the window's size a player or an earlier run left behind
# neither sizes these windows nor is changed by them.
export XDG_STATE_HOME=$e2e_tmp/state
e2e_xvfb_pid=
e2e_app_pid=

e2e_cleanup() {
  if [ -n "$e2e_app_pid" ] && kill -0 "$e2e_app_pid" 2>/dev/null; then
    kill -TERM "$e2e_app_pid" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$e2e_app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$e2e_app_pid" 2>/dev/null
  fi
  if [ -n "$e2e_xvfb_pid" ]; then
    kill -TERM "$e2e_xvfb_pid" 2>/dev/null
    wait "$e2e_xvfb_pid" 2>/dev/null
  fi
  [ -n "${E2E_KEEP:-}" ] && cp -r "$e2e_tmp" "$E2E_KEEP"; rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a display number it picks itself (so parallel runs never collide) and exports
# DISPLAY. Returns 1 when no X server can be started here.
e2e_start_xvfb() {
  local size=${1:-1024x768}
  command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed" >&2; return 1; }
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$e2e_tmp/display" >"$e2e_tmp/xvfb.log" 2>&1 &
  e2e_xvfb_pid=$!
  for _ in $(seq 100); do
    if [ -s "$e2e_tmp/display" ]; then
      DISPLAY=":$(head -n1 "$e2e_tmp/display")"
      export DISPLAY
      unset WAYLAND_DISPLAY
      return 0
    fi
    kill -0 "$e2e_xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "Xvfb did not start: $(tail -n3 "$e2e_tmp/xvfb.log" | tr '\n' ' ')" >&2
  e2e_xvfb_pid=
  return 1
}

e2e_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || e2e_fail "$tool is missing (scripts/install-deps.sh installs it)"
  done
}

# Starts a program in the background in folder $1, output to $e2e_tmp/app.out and app.err.
e2e_launch() {
  local dir=$1 program
  program=$(realpath "$2")
  shift 2
  (cd "$dir" && exec "$program" "$@") >"$e2e_tmp/app.out" 2>"$e2e_tmp/app.err" &
  e2e_app_pid=$!
}

# Sets e2e_wid to the visible window titled "Bible Quiz" once it is mapped.
e2e_window() {
  e2e_wid=
  for _ in $(seq 100); do
    e2e_wid=$(xdotool search --onlyvisible --name '^Bible Quiz$' 2>/dev/null | head -n1)
    [ -n "$e2e_wid" ] && return 0
    kill -0 "$e2e_app_pid" 2>/dev/null || break
    sleep 0.1
  done
  e2e_fail "no window appeared; the program said: $(head -c 500 "$e2e_tmp/app.err")"
}

# Waits up to $1 seconds for the program to end; sets e2e_status to its exit status, or to
# nothing when it still runs.
e2e_wait_exit() {
  e2e_status=
  for _ in $(seq 0 $(( ${1:-5} * 20 ))); do
    if ! kill -0 "$e2e_app_pid" 2>/dev/null; then
      wait "$e2e_app_pid"
      # shellcheck disable=SC2034  # read by the scripts that source this one
      e2e_status=$?
      e2e_app_pid=
      return 0
    fi
    sleep 0.05
  done
}
