#!/usr/bin/env bash
# The whole login road of the real client under a virtual X display, against the local test
# server on ports the system picks: xdotool answers the notice, the account list and the server
# list with Enter, opens the creation window from the empty selection, types a name and creates
# the character, then plays it. The map is drawn behind the first windows, and a click on the
# ground walks the player there (0x035F, answered along the demo map's cells); then the test
# server drops the map connection, the disconnection box is answered with Enter and the client,
# whose launcher values were used at the first login, ends by itself at the login gate. The test
# server's log tells how far the road went; the client's output names no missing file and no
# failing script.
# Usage: smoke_road_xvfb.sh <client> <mkclient> <veltestserver> [screenshot folder]
set -u
client=$1
mkclient=$2
server=$3
shots=${4:-}
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
. "$(cd "$(dirname "$0")" && pwd)/../support/client_and_server.sh"
work=$(mktemp -d)
serverPid=
trap '[ -n "$serverPid" ] && kill "$serverPid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
start_client_and_server "$mkclient" "$server" || exit 1
export VELMERIA_HOME=$work/home VELMERIA_DEBUG=1
unset SDL_VIDEODRIVER VELMERIA_HEADLESS VELMERIA_CLOSE_AFTER_FRAMES
cat > drive.sh <<'DRIVE'
cd client
"$1" "-t:local-token wanderer 1 Dev" > ../out.txt 2>&1 &
pid=$!
cd ..
shots=$2
. "$VEL_CLIENT_SUPPORT"
key() {
  window || return 1
  timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key "$@"
}
shot() { [ -n "$shots" ] && command -v import >/dev/null && window && import -window "$wid" -quality 10 "$shots/$1.png"; }
await_client_window || { echo "no window"; kill $pid; exit 1; }
# Keys sent while the start-up still loads are lost: Enter until the character server has the
# account (notice, account list, server list).
await "char 0x0065" 30 enter || { echo "no character list"; kill $pid; exit 1; }
sleep 2
shot selection-empty
key Return
sleep 2
shot creation
xdotool type --delay 100 "Mira"
key Return
await "char 0x0a39" 10 || { echo "no creation request"; kill $pid; exit 1; }
sleep 2
shot selection
key Return
await "map 0x0436" 10 || { echo "no map server entry"; kill $pid; exit 1; }
sleep 2
# The map is drawn behind the windows of the first entry: open ground left of the tip box. A
# sanitized client loads it several times slower, so the test looks again for a while.
if command -v import >/dev/null && command -v convert >/dev/null && window; then
  for attempt in $(seq 1 30); do
    import -window "$wid" scene.png
    mean=$(convert scene.png -crop 300x100+0+560 -colorspace Gray -format "%[fx:mean]" info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' && break
    sleep 1
  done
  awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || { echo "the map is not drawn ($mean)"; kill $pid; exit 1; }
  sleep 1
fi
shot map
# A press shorter than a frame is not seen (the mouse state is read once a frame): held until the
# server hears the walk, since a sanitized client's frames are slow. The point lies on open ground
# below the windows of the first entry.
window && xdotool mousemove --window "$wid" 450 620 mousedown 1
await "map walk (96, 96) -> " 30
xdotool mouseup 1
await "map walk (96, 96) -> " 10 || { echo "no walk answered"; kill $pid; exit 1; }
sleep 2
shot walked
touch walked
web=$(sed -n 's|^veltestserver: web services on http://127\.0\.0\.1:\([0-9]*\)/|\1|p' server.log)
exec 3<>/dev/tcp/127.0.0.1/"$web" && printf 'GET /drop HTTP/1.0\r\n\r\n' >&3 && cat <&3 > /dev/null
exec 3<&-
await "map: connection .* dropped" 5 || { echo "the map connection was not dropped"; kill $pid; exit 1; }
sleep 2
shot disconnected
# Enter answers the box once it shows (before, it opens and closes the chat line).
answer_until_ended $pid "the disconnection box" || exit 1
touch ended
DRIVE
in_virtual_display bash drive.sh "$client" "$shots"
rc=$?
cat out.txt server.log
# A sanitized build reports on the standard error (the client's goes to out.txt): any report fails,
# even one that a program survived.
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' out.txt server.log; then
  echo "a sanitizer reported"
  exit 1
fi
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
[ -f walked ] || { echo "the road did not walk on the map"; exit 1; }
[ -f ended ] || { echo "the lost connection did not end the client"; exit 1; }
grep -q "shutdown complete" out.txt || { echo "no complete shutdown"; exit 1; }
if grep -E "Cannot find File|^\[[A-Za-z_]+\] \[string" out.txt; then
  echo "a file of the client folder is missing or one of its scripts fails"
  exit 1
fi
echo "login road smoke passed"
