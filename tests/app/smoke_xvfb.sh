#!/usr/bin/env bash
# Starts the real client under a virtual display in a client folder that mkclient (second argument) made, or
# an empty one without it, with a fresh settings store,
# lets it run 60 frames of its loop, closes the window through the event queue and checks that it
# ran the setup program, shut down completely and exited 0.
set -u
client=$1
mkclient=${2:-}
command -v Xvfb >/dev/null || { echo "Xvfb missing: skipped"; exit 77; }
. "$(cd "$(dirname "$0")" && pwd)/../support/virtual_display.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
if [ -n "$mkclient" ]; then "$mkclient" "$work" > /dev/null || { echo "mkclient failed"; exit 1; }; fi
export VELMERIA_HOME=$work/home VELMERIA_CLOSE_AFTER_FRAMES=60 VELMERIA_DEBUG=1
unset SDL_VIDEODRIVER VELMERIA_HEADLESS
in_virtual_display "$client" > out.txt 2>&1
rc=$?
cat out.txt
[ $rc -eq 0 ] || { echo "exit code $rc"; exit 1; }
if grep -q "file Init" out.txt; then echo "a data table failed to load"; exit 1; fi
# A fresh folder starts quietly: no archive complaint, no sound library's own error lines.
if grep -qE "^archive |^ALSA lib" out.txt; then echo "start-up error lines"; exit 1; fi
grep -q "shutdown complete" out.txt || { echo "no complete shutdown"; exit 1; }
grep -q RenewSetup "$VELMERIA_HOME/machine.reg" || { echo "setup settings missing"; exit 1; }
[ -d savedata ] && [ -d memo ] || { echo "client folders missing"; exit 1; }
echo "smoke passed"
