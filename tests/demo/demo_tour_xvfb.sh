#!/usr/bin/env bash
# The demo tour: the real client under a virtual X display, in a client folder that mkclient made,
# against the local test server on ports the system picks. A bare click (no hold) answers the
# notice's OK; Enter takes the account and server lists, a character is made and played; then the
# steps of the steps file run on the map: every "~" command the server knows and every window of
# the demo's keys. The server's "~kick" ends the connection and the client ends at the login gate.
# The client's output (with each text it drew) must hold no line of the faults file; each that
# shows is listed with the step that showed it. A screenshot per step goes to the shots folder.
# With MINUTES the tour becomes a long play: the steps before the steps file's "end" line run again
# and again, each round followed by a way back through the character selection (a new login to
# the character server, a new entry to the map), until MINUTES have passed since the first entry
# (two rounds at least); then the steps after "end" close the run. The client's resident memory
# is read at the end of each round and may grow at most 5 % from the first round's end to the
# last's. Sanitizer reports fail the run through the faults file.
# Usage: demo_tour_xvfb.sh <client> <mkclient> <veltestserver> <steps> <faults> [shots folder] [minutes]
set -u
client=$1
mkclient=$2
server=$3
steps=$4
faults=$5
shots=${6:-}
minutes=${7:-}
[ -z "$minutes" ] || [ "$minutes" -ge 0 ] 2>/dev/null || { echo "minutes: a whole number"; exit 2; }
for tool in Xvfb xdotool import compare; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
# Every command the server lists is said by a step of the tour (a long play's round may be short).
[ -n "$minutes" ] || missing=$("$server" --commands | sed -n 's/^\(~[a-z]*\).*/\1/p' | while read -r word; do
  grep -Eq "^say $word( |$)" "$steps" || echo "$word"
done)
[ -z "${missing:-}" ] || { echo "the tour's steps do not run these commands:" $missing; exit 1; }
. "$(cd "$(dirname "$0")" && pwd)/../support/client_and_server.sh"
work=$(mktemp -d)
serverPid=
trap '[ -n "$serverPid" ] && kill "$serverPid" 2>/dev/null; rm -rf "$work"' EXIT
if [ -n "$shots" ]; then
  mkdir -p "$shots" && rm -f "$shots"/*.png
fi
cd "$work"
start_client_and_server "$mkclient" "$server" || exit 1
export VELMERIA_HOME=$work/home VELMERIA_DEBUG=1 VELMERIA_TEXT_LOG=1
unset SDL_VIDEODRIVER VELMERIA_HEADLESS VELMERIA_CLOSE_AFTER_FRAMES
# Under ASan freed blocks wait in a quarantine of 256 MB, which a long play fills over many minutes,
# as growth; a small one is full within the first round. Other builds ignore the setting.
[ -n "$minutes" ] && export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16
cat > drive.sh <<'DRIVE'
cd client
"$1" "-t:local-token wanderer 1 Dev" > ../out.txt 2>&1 &
pid=$!
cd ..
steps=$2
shots=$3
minutes=$4
n=0
. "$VEL_CLIENT_SUPPORT"
heardTimes() { grep -c "$1" server.log; }
# Waits up to $3 seconds for the server to hear $1 more often than $2 times.
awaitMore() {
  for attempt in $(seq 1 "$3"); do
    [ "$(heardTimes "$1")" -gt "$2" ] && return 0
    kill -0 $pid 2>/dev/null || return 1
    sleep 1
  done
  [ "$(heardTimes "$1")" -gt "$2" ]
}
# Focus is asked for only when the window lacks it: waiting for it each time costs seconds.
focus() {
  window || return 1
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] || timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
  return 0
}
key() { focus || return 1; xdotool key --delay 60 "$@"; }
# A step's screenshot, and the output line it starts at (the faults are told by step).
step() {
  n=$((n + 1))
  name=$(printf '%03d-%s' "$n" "$1")
  echo "$(wc -l < out.txt) $name" >> steps.log
}
# PNG's fastest compression (quality 10: zlib level 1, no filter): the same pixels in files an
# eighth larger, for half the processor time, at a hundred shots a tour.
face() { window && timeout 5 import -window "$wid" -quality 10 "$1" 2>/dev/null; }
shot() { [ -n "$shots" ] && face "$shots/$name.png"; }
# Whether an area of the window (WxH+X+Y) is brighter on average than a share of white: a light
# box or field shows there.
bright() {
  face area.png || return 1
  awk -v m="$(convert area.png -crop "$1" -colorspace Gray -format "%[fx:mean]" info:)" -v least="$2" \
    'BEGIN { exit !(m > least) }'
}
# A command typed into the chat line, which Enter sends; the chat line stays open after a line is
# sent (Enter on an empty one would close it). Whether it is open shows on the screen: its white
# field fills the bottom row. After a step that was no command the tour looks before it types, and
# the server's log tells that the command arrived; a command it missed is typed again into an
# emptied line, and one it never hears fails the tour (a box that holds Enter must be closed by a
# step of its own).
commands() { grep -c '^map command ' server.log; }
lineOpen() { bright 400x8+130+752 0.85; }
typed=
say() {
  local want=$(( $(commands) + 1 ))
  for try in 1 2 3; do
    if [ -z "$typed" ] || [ "$try" -gt 1 ]; then
      # A window that took the keyboard (a shop's title line) gives it back when the line is clicked.
      if lineOpen; then
        xdotool mousemove --window "$wid" 300 756 click 1
        sleep 0.2
      else
        key Return
        sleep 0.3
      fi
      [ "$try" -gt 1 ] && xdotool key --delay 8 --repeat 40 BackSpace
    fi
    focus && xdotool type --delay 25 "$1"
    key Return
    for wait in $(seq 1 30); do
      [ "$(commands)" -ge "$want" ] && { typed=1; return 0; }
      sleep 0.1
    done
    typed=
  done
  echo "$name: $1" >> unheard.txt
}
await_client_window || { echo "no window"; kill $pid; exit 1; }
# The agreement box opens first: one bare click on its OK (press and release inside one frame)
# closes it. In the 1024 x 768 window of the generated settings its OK lies at (586, 585), and the
# box's light face covers (380..650, 500..570) while it shows; the login window that follows
# stands elsewhere, so the area below the box changes.
step agreement
for attempt in $(seq 1 30); do
  window && eval "$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)" && [ "${WIDTH:-0}" -ge 1024 ] && break
  sleep 1
done
[ "${WIDTH:-0}" = 1024 ] && [ "${HEIGHT:-0}" = 768 ] || { echo "the window is ${WIDTH:-?} x ${HEIGHT:-?}, not 1024 x 768"; kill $pid; exit 1; }
boxShown() { bright 270x70+380+500 0.8; }
for attempt in $(seq 1 60); do
  boxShown && break
  sleep 0.5
done
boxShown || { echo "no agreement box"; shot; kill $pid; exit 1; }
sleep 1
shot
window && xdotool mousemove --window "$wid" 586 585
sleep 1
face before.png
xdotool click 1
changed=
for attempt in $(seq 1 20); do
  sleep 0.5
  face after.png || continue
  convert before.png -crop 300x160+370+470 +repage b.png && convert after.png -crop 300x160+370+470 +repage a.png
  diff=$(compare -metric AE -fuzz 10% b.png a.png null: 2>&1 | cut -d' ' -f1)
  [ "${diff%.*}" -gt 3000 ] 2>/dev/null && { changed=1; break; }
done
step agreement-clicked; shot
[ -n "$changed" ] || { echo "the click on the agreement box's OK was not seen"; kill $pid; exit 1; }
touch clicked
# Keys sent while the start-up still loads are lost: Enter until the character server has the
# account (account list, server list).
await "char 0x0065" 30 enter || { echo "no character list"; kill $pid; exit 1; }
sleep 2
step selection-empty; shot
key Return
sleep 2
step creation; shot
xdotool type --delay 100 "Mira"
key Return
await "char 0x0a39" 10 || { echo "no creation request"; kill $pid; exit 1; }
sleep 2
step selection; shot
key Return
await "map 0x0436" 10 || { echo "no map server entry"; kill $pid; exit 1; }
# The map loads (slowly in a sanitized client): once it has, the client tells the map server that
# its actors may come (0x007d).
await "map 0x007d" 90 || { echo "the map did not load"; kill $pid; exit 1; }
sleep 2
step map; shot
# The first windows of an entry close, and the chat line opens.
enterPlay() {
  key Escape
  sleep 0.3
  key Return
}
enterPlay
# The steps before the "end" line make a round; those after it close the run.
roundSteps=()
endSteps=()
atEnd=
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; end) atEnd=1; continue ;; esac
  if [ -n "$atEnd" ]; then endSteps+=("$line"); else roundSteps+=("$line"); fi
done < "$steps"
round=1
runStep() {
  local line=$1 kind rest what name
  kind=${line%% *}
  rest=${line#* }
  what=${rest%|*}
  what=${what% }
  name=${rest##*| }
  [ "$round" -gt 1 ] && name=$name-round$round
  kill -0 $pid 2>/dev/null || { echo "the client ended before step $name"; exit 1; }
  step "$name"
  case "$kind" in
    say) say "$what"; sleep 0.5; shot ;;
    key) key $what; typed=; sleep 0.8; shot ;;
    wait) sleep "$what"; typed=; shot ;;
    window) key $what; typed=; sleep 0.8; shot; key $what ;;
    *) echo "unknown step: $line"; kill $pid; exit 1 ;;
  esac
}
rss() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' /proc/$pid/status; }
# Back to the character selection through the menu that Escape opens once no other window is
# left to close; its first button (at 436, 510 in the 1024 x 768 window) asks for the selection.
# The character is played again as at the first login.
# Waits up to $2 seconds for the server to hear $1 after its last way back to the selection (the
# log's lines of the steps before may still be arriving, so counts taken earlier would mislead).
awaitSinceRestart() {
  for attempt in $(seq 1 "$2"); do
    tac server.log | sed '/map restart to the character selection/q' | grep -q "$1" && return 0
    kill -0 $pid 2>/dev/null || return 1
    sleep 1
  done
  return 1
}
restart() {
  local asked try
  asked=$(heardTimes "map restart")
  step restart-round$round
  for try in $(seq 1 12); do
    key Escape
    sleep 1
    window && xdotool mousemove --window "$wid" 436 510 click 1
    # A slow client may send the request seconds after the click: an Escape pressed meanwhile
    # would reach the selection and ask whether to quit the game.
    awaitMore "map restart" "$asked" 10 && break
  done
  awaitMore "map restart" "$asked" 1 || { echo "the menu never went back to the character selection"; return 1; }
  awaitSinceRestart "char 0x0065" 60 || { echo "no new login to the character server"; return 1; }
  sleep 2
  key Return
  awaitSinceRestart "map 0x007d" 120 || { echo "the map did not load again"; return 1; }
  sleep 2
  typed=
  enterPlay
}
played=$SECONDS
while :; do
  for line in "${roundSteps[@]}"; do runStep "$line"; done
  [ -n "$minutes" ] || break
  echo "$round $((SECONDS - played)) $(rss)" >> memory.txt
  [ "$round" -ge 2 ] && [ $((SECONDS - played)) -ge $((minutes * 60)) ] && break
  # The first round's screenshots show every step; the others would only repeat them.
  shots=
  restart || { kill $pid; exit 1; }
  round=$((round + 1))
done
for line in "${endSteps[@]}"; do runStep "$line"; done
touch toured
answer_until_ended $pid "the connection ended" || exit 1
touch ended
DRIVE
start=$SECONDS
in_virtual_display bash drive.sh "$client" "$steps" "$shots" "$minutes"
rc=$?
echo "the tour took $((SECONDS - start)) s"
# Each fault line, with the step whose output holds it (the first time it shows); a failed load is
# followed by the file's resolved and requested names.
found=$(grep -v '^#' "$faults" | grep -v '^$' | awk -v stepsLog=steps.log '
  BEGIN {
    while ((getline line < stepsLog) > 0) { split(line, f, " "); at[++n] = f[1]; name[n] = f[2] }
  }
  FNR == NR { pattern[tolower($0)] = 1; next }
  {
    lower = tolower($0)
    if (more > 0) { hit = hit " | " $0; if (--more == 0) report(hit); next }
    for (p in pattern) if (index(lower, p)) {
      s = "-"; for (k = 1; k <= n; ++k) if (at[k] < FNR) s = name[k]
      hit = "  [" s "] " $0
      if (index(lower, "resource file loading fail") && $0 !~ /^text: /) more = 2; else report(hit)
      break
    }
  }
  function report(h,   key) { key = h; sub(/^  \[[^]]*\] /, "", key); if (!seen[key]++) print h }
' - out.txt)
[ -n "$found" ] && { echo "the tour found:"; echo "$found"; }
[ -f unheard.txt ] && { echo "commands the server never heard:"; cat unheard.txt; }
[ -f clicked ] || { echo "exit code $rc"; tail -n 50 out.txt; exit 1; }
[ $rc -eq 0 ] || { echo "exit code $rc"; tail -n 50 out.txt; tail -n 30 server.log; exit 1; }
[ -f toured ] || { echo "the tour did not reach its end"; exit 1; }
[ -f ended ] || { echo "the client did not end"; exit 1; }
grep -q "shutdown complete" out.txt || { echo "no complete shutdown"; exit 1; }
[ -z "$found" ] && [ ! -f unheard.txt ] || exit 1
if [ -n "$minutes" ]; then
  [ -s memory.txt ] || { echo "no round was played"; exit 1; }
  echo "round seconds rss_kB"; cat memory.txt
  awk '{ kb[NR] = $3 } END {
    growth = (kb[NR] - kb[1]) * 100.0 / kb[1]
    printf "memory: %d kB after the first round, %d kB after the last (%d rounds): %+.1f %%\n", kb[1], kb[NR], NR, growth
    if (NR < 2) { print "fewer than two rounds"; exit 1 }
    if (growth > 5) { print "memory grew more than 5 % from the first round to the last"; exit 1 }
  }' memory.txt || exit 1
  echo "long play passed ($(wc -l < memory.txt) rounds, $(wc -l < steps.log) steps)"
else
  echo "demo tour passed ($(wc -l < steps.log) steps)"
fi
