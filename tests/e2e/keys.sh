#!/usr/bin/env bash
# Types at the real window through the X server and checks the PC key presses it delivers.
# Usage: keys.sh KEY_ECHO_BINARY
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

echo_bin=$1
e2e_start_xvfb 800x600 || { echo "SKIP: no X server can run here"; exit 77; }
e2e_need xdotool

# xdotool commands (or "exec" and a command to run), then the presses expected ("ch scan
# shifts make", ';' between several, '-' for none). Keypad keys and the Russian A key go by X key
# code, as their names change with Num Lock or the layout: 79-81 KP7-9, 83-85 KP4-6, 87-89
# KP1-3, 90 KP0, 91 KP., 104 Enter, 106 /, 63 *, 82 -, 86 +; 38 A.
cases=$(cat <<'EOF'
key a                                 | 97 30 0 30
key shift+a                           | 65 30 2 30
key 1 shift+1 space slash             | 49 2 0 2; 33 2 2 2; 32 57 0 57; 47 53 0 53
key Return Escape BackSpace Tab       | 13 28 0 28; 27 1 0 1; 8 14 0 14; 9 15 0 15
key shift+Tab ctrl+Return             | 0 15 2 15; 10 28 4 28
key F1 F10 shift+F1 ctrl+F1 alt+F10   | 0 59 0 59; 0 68 0 68; 0 84 2 59; 0 94 4 59; 0 113 8 68
key Up Left Right Down                | 0 72 0 72; 0 75 0 75; 0 77 0 77; 0 80 0 80
key ctrl+Right alt+Right shift+F10    | 0 116 4 77; 0 157 8 77; 0 93 2 68
key Insert Delete Home End Prior Next | 0 82 0 82; 0 83 0 83; 0 71 0 71; 0 79 0 79; 0 73 0 73; 0 81 0 81
key ctrl+a ctrl+z                     | 1 30 4 30; 26 44 4 44
key alt+q alt+1 ctrl+2 ctrl+bracketleft | 0 16 8 16; 0 120 8 2; 0 3 4 3; 27 26 4 26
key Shift_L Control_L Alt_L Super_L   | -
key 80 83 85 88 90                    | 0 72 0 72; 0 75 0 75; 0 77 0 77; 0 80 0 80; 0 82 0 82
key 79 81 87 89 84 91                 | 0 71 0 71; 0 73 0 73; 0 79 0 79; 0 81 0 81; 0 76 0 76; 0 83 0 83
key 104 106 63 82 86                  | 13 28 0 28; 47 53 0 53; 42 55 0 55; 45 74 0 74; 43 78 0 78
key ctrl+80 alt+F1                    | 0 141 4 72; 0 104 8 59
key Num_Lock                          | locks 32
key 80 90 91                          | 56 72 32 72; 48 82 32 82; 46 83 32 83
key shift+80                          | 0 72 34 72
key Num_Lock Caps_Lock a Caps_Lock    | locks 0; locks 64; 65 30 64 30; locks 0
keydown alt key 87 89 90 keyup alt    | 130 0 0 0
key alt+Return                        | -
key alt+Return b                      | 98 48 0 48
exec setxkbmap de                     | -
key adiaeresis z alt+z                | 132 40 0 40; 122 44 0 44; 0 44 8 44
key ISO_Level3_Shift+q                | 64 16 8 16
key dead_acute e ISO_Level3_Shift+e   | 130 18 0 18
exec setxkbmap es                     | -
key ntilde                            | 164 39 0 39
exec setxkbmap ru                     | -
key 38 ctrl+38 alt+38                 | 1 30 4 30; 0 30 8 30
EOF
)

# The window must have appeared and said what its locks are before anything is typed.
e2e_launch "$e2e_tmp" "$echo_bin"
e2e_window
xdotool windowfocus "$e2e_wid" 2>/dev/null
for _ in $(seq 100); do grep -q '^locks' "$e2e_tmp/app.out" && break; sleep 0.05; done
grep -qx 'locks 0' "$e2e_tmp/app.out" || e2e_fail "the window did not start with the locks off"

trim() { local s=$1; s=${s#"${s%%[! ]*}"}; echo "${s%"${s##*[! ]}"}"; }

expected=("locks 0")
while IFS='|' read -r command want; do
  command=$(trim "$command")
  IFS=';' read -ra presses <<<"$want"
  for p in "${presses[@]}"; do
    p=$(trim "$p")
    [ "$p" = "-" ] || expected+=("$p	# $command")
  done
  # shellcheck disable=SC2086  # the command is split into words on purpose
  case $command in
    exec\ *) ${command#exec } ;;
    *) xdotool $command ;;
  esac
  for _ in $(seq 100); do
    [ "$(wc -l <"$e2e_tmp/app.out")" -ge "${#expected[@]}" ] && break
    sleep 0.02
  done
done <<<"$cases"

mapfile -t got <"$e2e_tmp/app.out"
failed=0
for i in $(seq 0 $(( ${#expected[@]} > ${#got[@]} ? ${#expected[@]} - 1 : ${#got[@]} - 1 ))); do
  want=${expected[i]:-(nothing)}
  have=${got[i]:-(nothing)}
  pattern=${want%%	#*}
  if [ "$have" != "$pattern" ]; then
    echo "press $((i + 1)): wanted '$want', got '$have'" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] || e2e_fail "the window delivered other key presses than a PC would"

kill -TERM "$e2e_app_pid"
e2e_wait_exit 5
[ "$e2e_status" = 0 ] || e2e_fail "the program did not end cleanly on SIGTERM (status '${e2e_status}')"
echo "PASS: ${#expected[@]} key presses as a PC delivers them"
