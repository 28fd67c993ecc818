#!/usr/bin/env bash
# The timedemo is deterministic: the reference recording that mkreplay writes, played twice by the
# real client headless in a client folder that mkclient made, gives the same frame count and the
# same end (the player's cell, the actors in the world, the last frame's pixels). A short recording
# plays to its end by itself, one frame per sixtieth of a second.
# Usage: timedemo_determinism.sh VELMERIA MKCLIENT MKREPLAY
set -u
client=$1 mkclient=$2 mkreplay=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$mkclient" "$work" > /dev/null || { echo "mkclient failed"; exit 1; }
"$mkreplay" reference.rpl > /dev/null || { echo "mkreplay failed"; exit 1; }
"$mkreplay" --seconds 1 --actors 10 short.rpl > /dev/null || { echo "mkreplay failed"; exit 1; }
export VELMERIA_HOME=$work/home
unset SDL_VIDEODRIVER VELMERIA_HEADLESS DISPLAY
run() { "$client" --timedemo "$@" --threads 2 2> err.txt; }
end_state() { grep -E '^(frames|final player cell|final actors|last frame hash):'; }

first=$(run reference.rpl --frames 120) || { cat err.txt; echo "first run failed"; exit 1; }
echo "$first"
second=$(run reference.rpl --frames 120) || { cat err.txt; echo "second run failed"; exit 1; }
a=$(echo "$first" | end_state) b=$(echo "$second" | end_state)
[ "$(echo "$a" | wc -l)" -eq 4 ] || { echo "the report lacks the end state"; exit 1; }
[ "$a" = "$b" ] || { echo "the two runs differ:"; echo "$a"; echo "---"; echo "$b"; exit 1; }
echo "$a" | grep -qx 'frames: 120' || { echo "not 120 frames"; exit 1; }
# Two seconds in, the player has left the start cell and actors have come into sight.
echo "$a" | grep -qx 'final player cell: 96 96' && { echo "the player did not walk"; exit 1; }
echo "$a" | grep -qx 'final actors: 0' && { echo "no actor came into sight"; exit 1; }
# Counting what the device draws changes no pixel, and its figures hold together: no more
# triangles reach a pixel than were set up, and the span loops' pixels cover the screen at least once.
counted=$(run reference.rpl --frames 120 --counts) || { cat err.txt; echo "counted run failed"; exit 1; }
[ "$(echo "$counted" | end_state)" = "$a" ] || { echo "$counted"; echo "counting changed the end"; exit 1; }
echo "$counted" | awk '
  /^triangles a frame: / { gsub(/[(),]/, ""); all = $4; setup = $14; reach = $18 }
  /^pixels a frame: / { screens = $4 }
  /^loop / { loops++ }
  END { exit !(all > 0 && reach > 0 && reach <= setup && setup <= all && screens >= 1 && loops > 0) }' ||
  { echo "$counted"; echo "the counts do not hold together"; exit 1; }
for phase in "input and windows" "logic tick" world actors effects interface raster present; do
  echo "$first" | grep -q "^phase $phase: " || { echo "phase $phase missing"; exit 1; }
done

# A second of replay is 60 frames at sixty a second; the last frame brings the clock to the end.
short=$(run short.rpl) || { cat err.txt; echo "short run failed"; exit 1; }
echo "$short" | grep -qx 'frames: 60' || { echo "$short"; echo "the short recording did not end at 60 frames"; exit 1; }
# The span loops can be pinned to one instruction set: the general loops play the same frames; an
# unknown name is refused before anything runs.
general=$(run short.rpl --isa general) || { cat err.txt; echo "the general loops' run failed"; exit 1; }
echo "$general" | grep -qx 'frames: 60' || { echo "$general"; echo "the general loops did not play 60 frames"; exit 1; }
if run short.rpl --isa mmx > /dev/null; then echo "an unknown instruction set passed"; exit 1; fi
grep -q "unknown instruction set" err.txt || { cat err.txt; echo "the unknown instruction set is not named"; exit 1; }
# A file that is no replay is named and fails the run.
echo "not a replay" > bad.rpl
if run bad.rpl > /dev/null; then echo "a bad file passed"; exit 1; fi
grep -q "bad.rpl" err.txt || { cat err.txt; echo "the bad file is not named"; exit 1; }
echo "timedemo determinism passed"
