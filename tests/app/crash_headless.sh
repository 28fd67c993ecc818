#!/usr/bin/env bash
# The real client, headless in a client folder that mkclient made, is sent a fatal signal while it
# runs: its crash handler (installed first thing at start-up) leaves the whole report in
# CrashReport.txt in the client folder, and the process still ends by that signal. The report is
# added to the standard error the client was given: a log file keeps what was written before.
# Usage: crash_headless.sh VELMERIA MKCLIENT
set -u
client=$1 mkclient=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$mkclient" "$work" > /dev/null || { echo "mkclient failed"; exit 1; }
export VELMERIA_HOME=$work/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY VELMERIA_CLOSE_AFTER_FRAMES
ulimit -c 0
echo "a line logged before the crash" > err.txt
"$client" > out.txt 2>> err.txt &
pid=$!
sleep 3
kill -0 "$pid" 2> /dev/null || { cat out.txt err.txt; echo "the client ended before the signal"; exit 1; }
kill -SEGV "$pid"
wait "$pid"
rc=$?
[ "$rc" -eq $((128 + 11)) ] || { cat err.txt; echo "exit code $rc, not the signal's"; exit 1; }
[ -f CrashReport.txt ] || { cat err.txt; echo "no CrashReport.txt"; exit 1; }
report=$(tr -d '\r' < CrashReport.txt)
for want in "Module Name: /" "Exception Type: 0xc0000005" "Launch Info " "Job : "; do
  grep -qF "$want" <<< "$report" || { echo "$report"; echo "the report lacks \"$want\""; exit 1; }
done
# At least the faulting frame and one caller, each naming its module.
frames=$(grep -cE '^0x[0-9a-f]+'$'\t''/' <<< "$report")
[ "$frames" -ge 2 ] || { echo "$report"; echo "no stack walk with modules"; exit 1; }
grep -qF "Exception Type: 0xc0000005" err.txt || { echo "the report did not reach stderr"; exit 1; }
grep -qF "a line logged before the crash" err.txt || { echo "the report erased what stderr held before"; exit 1; }
# A client folder that cannot take the report: it goes to the temporary folder, where the dialog
# would find it.
rm -f CrashReport.txt && mkdir CrashReport.txt && mkdir tmp
TMPDIR=$work/tmp "$client" > out2.txt 2> err2.txt &
pid=$!
sleep 3
kill -0 "$pid" 2> /dev/null || { cat out2.txt err2.txt; echo "the second client ended before the signal"; exit 1; }
kill -SEGV "$pid"
wait "$pid"
grep -qF "Exception Type: 0xc0000005" "tmp/CrashReport-$pid.txt" 2> /dev/null ||
  { ls tmp; echo "no report in the temporary folder when the client folder cannot take it"; exit 1; }
echo "crash report passed"
