#!/usr/bin/env bash
# The long run: velmap plays the demo map under load for SECONDS (200 monsters appearing, walking,
# hit, knocked back and dying, the scene played again and again; effects over the player and on
# cells launched again whenever they end; the windows of the map entry open; the test server's map
# port in process answering the player's walks) without a display, while the resident memory is
# read every 10 seconds. The run fails when the memory at its end is more than LIMIT % (1 unless
# given) above the memory after its warm-up (the second minute, or half of a run shorter than four
# minutes), when velmap ends badly, or on any sanitizer report (leaks at its exit included).
# Usage: soak_velmap.sh <velmap> <mkclient> <seconds> [curve file] [limit]
set -u
velmap=$1
mkclient=$2
seconds=$3
curve=${4:-}
limit=${5:-1}
[ "$seconds" -ge 20 ] 2>/dev/null || { echo "a run lasts at least 20 seconds"; exit 2; }
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
"$mkclient" client > /dev/null || { echo "mkclient failed"; exit 1; }
# Each round brings its 200 monsters in over 4 seconds; the last leaves about 10 seconds later.
"$velmap" --demo-scene 200 96 96 12 > scene.txt || { echo "no scene"; exit 1; }
# Steady growth until the warm-up's end belongs to caches filling; after it, memory holds.
if [ "$seconds" -ge 240 ]; then warm=120; else warm=$(( seconds / 2 / 10 * 10 )); fi
export VELMERIA_HOME=$work/home VELMERIA_HEADLESS=1
# Under ASan freed blocks wait in a quarantine of 256 MB, which a slow sanitized run fills over
# minutes, as growth; a small one is full within seconds. Other builds ignore the setting.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16
unset VELMERIA_CLOSE_AFTER_FRAMES
# Effects of several classes: a heal, a level aura and falling blossoms over the player, a poison
# cloud, a scatter and a sprite effect on cells in the crowd; each is launched again when it ends.
"$velmap" client demo.rsw "$seconds" --scene scene.txt --repeat --windows \
  --effect 313 --effect 200 --effect 1013 --effect 1080@99,96 --effect 1002@96,100 --effect 204@93,98 \
  > out.txt 2>&1 &
pid=$!
start=$SECONDS
: > curve.txt
sample() {
  local kb
  kb=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' /proc/$pid/status 2>/dev/null)
  [ -n "$kb" ] && echo "$(( SECONDS - start )) $kb" >> curve.txt
}
sample
next=10
while kill -0 $pid 2>/dev/null; do
  if [ $(( SECONDS - start )) -ge $next ]; then
    sample
    next=$(( next + 10 ))
  fi
  sleep 1
  # velmap ends by itself; one that hangs is ended after a generous grace.
  if [ $(( SECONDS - start )) -gt $(( seconds * 3 + 120 )) ]; then
    echo "velmap did not end"; kill $pid; break
  fi
done
wait $pid
code=$?
pid=
[ -n "$curve" ] && cp curve.txt "$curve"
echo "seconds rss_kB"; cat curve.txt
if grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' out.txt > /dev/null; then
  cat out.txt
  echo "a sanitizer reported"
  exit 1
fi
if [ $code -ne 0 ]; then
  tail -n 40 out.txt
  echo "velmap ended with exit code $code"
  exit 1
fi
grep -q "actors in the world" out.txt || { tail -n 40 out.txt; echo "no actors were made"; exit 1; }
awk -v warm="$warm" -v limit="$limit" '
  { t[NR] = $1; kb[NR] = $2; if ($2 > peak) peak = $2 }
  END {
    for (i = 1; i <= NR; ++i) if (t[i] >= warm) { base = kb[i]; baseAt = t[i]; break }
    if (!base || t[NR] <= baseAt) { print "too few samples after the warm-up"; exit 1 }
    growth = (kb[NR] - base) * 100.0 / base
    printf "memory: %d kB at start, %d kB at %d s (warm-up end), %d kB peak, %d kB at %d s (end): %+.1f %%\n",
      kb[1], base, baseAt, peak, kb[NR], t[NR], growth
    if (growth > limit) { printf "memory grew more than %s %% after the warm-up\n", limit; exit 1 }
  }' curve.txt || exit 1
echo "soak passed"
