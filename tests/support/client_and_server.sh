# Shared by the tests that run the real client against the local test server: a client folder
# that mkclient makes in ./client, and the test server on ports the system picks (its log in
# ./server.log), the folder's clientinfo.xml pointed at the server's account port.
# Usage: . client_and_server.sh; start_client_and_server MKCLIENT VELTESTSERVER  (sets serverPid)
start_client_and_server() {
  "$1" client > /dev/null || { echo "mkclient failed"; return 1; }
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
