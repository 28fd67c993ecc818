#!/usr/bin/env bash
# The real program where the display it is given cannot be opened: it must say which display it
# could not open and end with a non-zero code within seconds, never run on without one. Two cases:
# a DISPLAY that names no X server, and no display named at all.
set -u
client=$1
mkclient=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$mkclient" "$work" > /dev/null || { echo "mkclient failed"; exit 1; }
export VELMERIA_HOME=$work/home
unset SDL_VIDEODRIVER VELMERIA_HEADLESS VELMERIA_CLOSE_AFTER_FRAMES WAYLAND_DISPLAY
# A display number no X server on this machine answers to.
n=97
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
failed=0
check() { # name, expected text, environment assignments...
  local name=$1 want=$2
  shift 2
  local start=$SECONDS
  env "$@" timeout 20 "$client" > "out-$name.txt" 2>&1
  local rc=$? took=$((SECONDS - start))
  if [ $rc -eq 124 ]; then
    echo "$name: still running after 20 s"; failed=1
  elif [ $rc -eq 0 ]; then
    echo "$name: exit code 0"; failed=1
  elif ! grep -qF -- "$want" "out-$name.txt"; then
    echo "$name: no line with '$want'"; cat "out-$name.txt"; failed=1
  else
    echo "$name: exit $rc after ${took}s: $(grep -F -- "$want" "out-$name.txt" | head -n 1)"
  fi
}
check missing-x-server "cannot open the display \":$n\"" DISPLAY=":$n"
check no-display "no display to open" -u DISPLAY
exit $failed
