#!/usr/bin/env bash
# Types into the real client under a virtual X display: with text input on at the login screen,
# xdotool types a word, selects it with Shift+Home and copies it with Ctrl+C; the system clipboard
# (read with xclip while the client still runs) must then hold the word the text object held.
set -u
client=$1
mkclient=${2:-}
for tool in Xvfb xdotool xclip; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
. "$(cd "$(dirname "$0")" && pwd)/../support/client_window.sh"
. "$(cd "$(dirname "$0")" && pwd)/../support/virtual_display.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
if [ -n "$mkclient" ]; then "$mkclient" "$work" > /dev/null || { echo "mkclient failed"; exit 1; }; fi
export VELMERIA_HOME=$work/home VELMERIA_DEBUG=1
unset SDL_VIDEODRIVER VELMERIA_HEADLESS VELMERIA_CLOSE_AFTER_FRAMES
cat > drive.sh <<'DRIVE'
. "$VEL_CLIENT_WINDOW"
"$1" > out.txt 2>&1 &
pid=$!
await_client_window || { echo "no window"; kill $pid; exit 1; }
xdotool windowfocus --sync "$wid"
# Keys typed while the start-up still loads are not typing: try again, from an empty line,
# until the copied word comes back (a loaded machine needs a few seconds).
for attempt in $(seq 1 25); do
  sleep 1
  xdotool key --delay 40 End shift+Home Delete
  xdotool type --delay 60 "hello"
  xdotool key --delay 60 shift+Home ctrl+c
  sleep 0.5
  xclip -o -selection clipboard > clip.txt 2>/dev/null
  [ "$(cat clip.txt)" = "hello" ] && break
done
kill -TERM $pid
wait $pid
DRIVE
in_virtual_display bash drive.sh "$client"
rc=$?
cat out.txt
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
clip=$(cat clip.txt 2>/dev/null)
[ "$clip" = "hello" ] || { echo "clipboard holds '$clip', not 'hello'"; exit 1; }
grep -q "shutdown complete" out.txt || { echo "no complete shutdown"; exit 1; }
echo "typing smoke passed"
