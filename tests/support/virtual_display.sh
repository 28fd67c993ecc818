# The virtual display the real-client tests run under. Xvfb picks a free display number itself
# (-displayfd) and writes it once it accepts connections: xvfb-run -a chose a number by looking
# at lock files, and a server another run started on that number a moment later left the client
# with a display it could not open.
# Usage: . virtual_display.sh; in_virtual_display COMMAND [ARGS...]  (returns the command's code)
in_virtual_display() {
  local dir pid number rc
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$dir/number" 2> "$dir/log" &
  pid=$!
  for _ in $(seq 1 100); do
    [ -s "$dir/number" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  number=$(head -n 1 "$dir/number")
  if [ -z "$number" ]; then
    cat "$dir/log"
    echo "the virtual display did not start"
    kill $pid 2>/dev/null
    rm -rf "$dir"
    return 1
  fi
  DISPLAY=:$number "$@"
  rc=$?
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  rm -rf "$dir"
  return $rc
}
