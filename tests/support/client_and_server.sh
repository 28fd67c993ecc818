# Shared by the tests that run the real client against the local test server: a client folder
# that mkclient makes in ./client, and the test server on ports the system picks (its log in
# ./server.log), the folder's clientinfo.xml pointed at the server's account port.
# Usage: . client_and_server.sh; start_client_and_server MKCLIENT VELTESTSERVER  (sets serverPid)
# VEL_MKCLIENT_ARGS adds options of mkclient, split at blanks ("--lang ko": the Korean folder).
# The drive scripts that run under the virtual display source it again (its path is exported as
# VEL_CLIENT_SUPPORT) for heard, await, answer_until_ended and await_client_window.
export VEL_CLIENT_SUPPORT=${BASH_SOURCE[0]}
. "$(dirname "${BASH_SOURCE[0]}")/client_window.sh"
. "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"
# The software GL driver that presents the frames under the virtual display keeps worker threads
# (and a shader cache thread) until the process ends; a sanitized client's leak check at exit
# stops every thread, and one still running or just ending there once crashed the check. The
# driver draws on the calling thread with these, so the client ends with its main thread alone.
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
start_client_and_server() {
  # shellcheck disable=SC2086
  "$1" ${VEL_MKCLIENT_ARGS:-} client > /dev/null || { echo "mkclient failed"; return 1; }
  "$2" --port 0 --account-port 0 --char-port 0 --map-port 0 --map2-port 0 --walk-grid client/data/demo.gat \
    --start 96 96 > server.log 2>&1 &
  serverPid=$!
  for i in $(seq 1 50); do
    grep -q "^veltestserver: account" server.log && break
    sleep 0.1
  done
  local port
  port=$(sed -n 's/^veltestserver: account 127\.0\.0\.1:\([0-9]*\),.*/\1/p' server.log)
  [ -n "$port" ] || { cat server.log; echo "the test server did not start"; return 1; }
  sed -i "s|<port>[0-9]*</port>|<port>$port</port>|" client/data/clientinfo.xml
  grep -q "<port>$port</port>" client/data/clientinfo.xml || { echo "no port in clientinfo.xml"; return 1; }
}

# The connection is gone: Enter answers the box every few seconds until the client PID has ended (a
# sanitized client may take a while to show the box, and it frees and checks all it held on its
# way out). Fails, naming WHAT ended the connection, when the client still runs after a minute or
# ends with an error. Called from the shell that started the client, with its key function.
answer_until_ended() {
  local pid=$1 what=$2 attempt code
  for attempt in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    [ $((attempt % 3)) -eq 1 ] && key Return
    sleep 1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the client did not end after $what"
    kill "$pid"
    return 1
  fi
  wait "$pid"
  code=$?
  [ $code -eq 0 ] || { echo "the client ended with exit code $code"; return 1; }
}

# Whether the test server's log has a line matching $1.
heard() { grep -q "$1" server.log; }

# Waits up to $2 seconds for the server to hear $1, pressing Enter each second when $3 is set;
# fails at once when the client ($pid) has ended. Called with the driver's key function.
await() {
  local attempt
  for attempt in $(seq 1 "$2"); do
    heard "$1" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    [ -n "${3:-}" ] && key Return
    sleep 1
  done
  heard "$1"
}
