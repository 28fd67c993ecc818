#!/usr/bin/env bash
# The login screens of the real client under a virtual X display, in a client folder that mkclient
# made: xdotool answers the notice and the account list with Enter, and the client, started
# without launcher values, ends at the login gate. A screenshot of the window goes to the path of
# the optional third argument.
set -u
client=$1
mkclient=$2
shot=${3:-}
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
. "$(cd "$(dirname "$0")" && pwd)/../../../support/client_window.sh"
. "$(cd "$(dirname "$0")" && pwd)/../../../support/virtual_display.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$mkclient" "$work" > /dev/null || { echo "mkclient failed"; exit 1; }
export VELMERIA_HOME=$work/home VELMERIA_DEBUG=1
unset SDL_VIDEODRIVER VELMERIA_HEADLESS VELMERIA_CLOSE_AFTER_FRAMES
cat > drive.sh <<'DRIVE'
. "$VEL_CLIENT_WINDOW"
"$1" > out.txt 2>&1 &
pid=$!
# The client reads the mouse once a frame: a press is held long enough for a frame to see it.
click() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 0.2
}
place() {
  window || return 1
  eval "$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)" || return 1
  # The login window lies at (185 + (W - 640) / 2, 300 H / 480); in it the account field at
  # (92, 30), 100 x 16, and the save-account box at (232, 33).
  left=$((185 + (WIDTH - 640) / 2)) top=$((300 * HEIGHT / 480))
  editX=$((left + 100)) editY=$((top + 37)) boxX=$((left + 236)) boxY=$((top + 37))
}
await_client_window || { echo "no window"; kill $pid; exit 1; }
# The login mode starts at the notice: Enter answers it, Enter chooses the one account entry, and
# without launcher values the login gate then ends the program. Keys sent while the start-up
# still loads are lost, so Enter is pressed until the client has ended.
for attempt in $(seq 1 25); do
  sleep 1
  kill -0 $pid 2>/dev/null || { touch walked; break; }
  place || continue
  timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key Return
done
[ -n "$2" ] && command -v import >/dev/null && import -window "$wid" "$2"
kill -TERM $pid 2>/dev/null
wait $pid
DRIVE
in_virtual_display bash drive.sh "$client" "$shot"
rc=$?
cat out.txt
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
[ -f walked ] || { echo "the client did not end at the login gate"; exit 1; }
grep -q "shutdown complete" out.txt || { echo "no complete shutdown"; exit 1; }
echo "login screens smoke passed"
