# Sourced by the club load scripts (bash): a free port, and a club server
# started on 127.0.0.1 under a time limit of its own, so that it stops even
# when the script that started it is killed.

freePort() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# startServer SERVER LOG LIFETIME [ARGS...]: starts SERVER on a free port of
# 127.0.0.1, ended by timeout after LIFETIME seconds (then killed 5 s later if
# it ignores the signal). Sets startedPid (timeout's pid: TERM to it reaches
# the server) and startedPort; on failure shows the log and returns 1.
startServer() {
  local server="$1" log="$2" lifetime="$3"
  shift 3
  timeout -k 5 "$lifetime" "$server" --listen 127.0.0.1:0 "$@" >"$log" 2>&1 &
  startedPid=$!
  startedPort=""
  for _ in $(seq 100); do
    startedPort="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")"
    [ -n "$startedPort" ] && return 0
    kill -0 "$startedPid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the server did not start:" >&2
  cat "$log" >&2
  return 1
}

# connectionCaps SERVER NEED: the options that let NEED connections from one
# address in, for a server whose --help has connection caps (nothing for one
# without them). Load runs come from 127.0.0.1 alone.
connectionCaps() {
  if timeout 10 "$1" --help 2>/dev/null | grep -q -- '--max-connections-per-address'; then
    echo "--max-connections $(( $2 > 10000 ? $2 : 10000 )) --max-connections-per-address $2"
  fi
}
