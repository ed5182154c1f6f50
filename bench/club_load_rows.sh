#!/usr/bin/env bash
# The club server's HTTP core under load: each row starts a fresh server,
# measures one case and prints one line with its figures.
#   bench/club_load_rows.sh [--server PATH] [--seconds N] [--idle N] [--trickle N] [ROW...]
# ROW is a name or its number (default: all six, in this order):
#   1 news64    GET /news alone, wrk -t2 -c64: requests/s, p50, p99
#   6 page64    the club's public page GET / alone, as news64, with the top ten
#               and the World Top Ten full (members, rated games and results
#               made through the club's requests before the run)
#   2 news1000  GET /news alone at 1,000 connections
#   3 idle      IDLE connections (default 10,000) held open, each answered once
#               and then silent (bench/load/slow_clients.py idle), while GET /news
#               is measured at 64 connections: how many are still open before
#               and after, the server's VmRSS and VmHWM, requests/s, p50, p99
#   4 trickle   TRICKLE connections (default 300) each sending a request head one
#               header line every 4.5 s and never ending it, connecting again when
#               closed (slow_clients.py trickle), while GET /news is measured at
#               64: requests/s, p50, p99 and how many the server closed
#   5 mix       the club's request mix with real hashing at 64 connections
#               (bench/club_load.sh --server PATH SECONDS 64, its last line)
# SECONDS (default 10) is each measurement; the idle row measures at most 10 s,
# since its connections, answered once when they opened, must stay inside the
# server's 30 s keep-alive limit. --server PATH measures another build (default
# build/server/vellory-club, built when missing).
# wrk's requests time out after 2 s: they count in errors= and timeouts=, not
# in p99. A server with connection caps (its --help names
# --max-connections-per-address) gets caps that let each row's connections in,
# since they all come from 127.0.0.1.
# File descriptors: the idle row needs IDLE+1,000 in the client and in the
# server. The script raises `ulimit -n` to that (root may raise the hard limit);
# another user needs a hard limit that high: `nofile` in
# /etc/security/limits.conf, or run the script under `prlimit --nofile=N:N`.
# Everything listens on 127.0.0.1 on free ports, lives in a temporary folder,
# and every process is stopped at the end of its row (and by its own time
# limit if the script is killed). Needs wrk, curl and python3.
set -euo pipefail
caller="$PWD"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
. bench/load/server.sh

server=""
seconds=10
idleCount=10000
trickleCount=300
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server="$(cd "$caller" && realpath -e -- "${2:-}")" || exit 2; shift 2 ;;
    --seconds) seconds="${2:-}"; shift 2 || true ;;
    --idle) idleCount="${2:-}"; shift 2 || true ;;
    --trickle) trickleCount="${2:-}"; shift 2 || true ;;
    --*) echo "club_load_rows.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
for n in "$seconds" "$idleCount" "$trickleCount"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "club_load_rows.sh: --seconds, --idle and --trickle want whole numbers" >&2; exit 2; }
done
rows=()
for row in "${@:-1 2 3 4 5 6}"; do
  for r in $row; do
    case "$r" in
      1|news64) rows+=(news64) ;;
      2|news1000) rows+=(news1000) ;;
      3|idle) rows+=(idle) ;;
      4|trickle) rows+=(trickle) ;;
      5|mix) rows+=(mix) ;;
      6|page64) rows+=(page64) ;;
      *) echo "club_load_rows.sh: unknown row $r (news64 news1000 idle trickle mix page64, or 1-6)" >&2; exit 2 ;;
    esac
  done
done
for tool in wrk curl python3; do
  command -v "$tool" >/dev/null || { echo "club_load_rows.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

if [ -z "$server" ]; then
  server="$root/build/server/vellory-club"
  if [ ! -x "$server" ]; then
    [ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
    cmake --build build --target vellory-club
  fi
fi
[ -x "$server" ] || { echo "club_load_rows.sh: no server at $server" >&2; exit 2; }

files=2048
[[ " ${rows[*]} " == *" idle "* ]] && files=$(( idleCount + 1000 ))
if [ "$(ulimit -n)" != unlimited ] && [ "$(ulimit -n)" -lt "$files" ]; then
  ulimit -n "$files" 2>/dev/null || {
    echo "club_load_rows.sh: needs ulimit -n $files (the hard limit is $(ulimit -Hn)): see the script's comment" >&2
    exit 1
  }
fi

data="$(mktemp -d)"
pids=()  # of the current row
stopRow() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
}
trap 'stopRow; rm -rf "$data"' EXIT
trap 'exit 130' INT TERM

# The process a `timeout` runs (the server's VmRSS, the client's signals).
childOf() {
  local child=""
  for _ in $(seq 50); do
    child="$(cut -d' ' -f1 "/proc/$1/task/$1/children" 2>/dev/null || true)"
    [ -n "$child" ] && break
    sleep 0.1
  done
  echo "$child"
}

# rowServer NAME CONNECTIONS [OPTION...]: a fresh server for the row, with room
# for CONNECTIONS; sets url and serverPid.
rowServer() {
  local caps
  read -r -a caps <<<"$(connectionCaps "$server" $(( $2 + 64 )))"
  startServer "$server" "$data/$1-server.log" 600 --data "$data/$1" "${caps[@]}" "${@:3}" || return 1
  pids+=("$startedPid")
  url="http://127.0.0.1:$startedPort"
  serverPid="$(childOf "$startedPid")"
}

# news CONNECTIONS SECONDS OUTPUT [PATH]: wrk on GET /news (or PATH); prints
# the figures of its RESULT line (or says it gave none).
news() {
  VELLORY_LOAD_PATH="${4:-/news}" timeout -k 5 $(( $2 + 60 )) wrk -t 2 -c "$1" -d "${2}s" --timeout 2s -s bench/load/news.lua "$url" >"$3" 2>&1 || true
  if grep -q '^RESULT' "$3"; then
    grep '^RESULT' "$3" | sed 's/^RESULT //; s/ refused=[0-9]*//'
  else
    echo "no_result=\"$(tr '\n' ' ' <"$3" | cut -c1-200)\""
  fi
}

load() { echo "load=\"$(cut -d' ' -f1-3 /proc/loadavg)\""; }

# slowClients MODE COUNT LIFETIME: starts slow_clients.py against the row's
# server; sets clientJob (timeout's pid), clientPid (the one to signal),
# clientOut and clientErr.
slowClients() {
  clientOut="$data/$1-clients.out"
  clientErr="$data/$1-clients.err"
  timeout -k 5 $(( $3 + 10 )) python3 bench/load/slow_clients.py "$1" --port "${url##*:}" --count "$2" \
    --lifetime "$3" >"$clientOut" 2>"$clientErr" &
  clientJob=$!
  pids=("$clientJob" "${pids[@]}")
  clientPid="$(childOf "$clientJob")"
}

# What the client said on stderr, when it failed (with a leading space).
clientTrouble() {
  [ -s "$clientErr" ] && echo " client_stderr=\"$(tail -n 2 "$clientErr" | tr '\n"' " '" | cut -c1-160)\""
  return 0
}

# clientLine WORD SECONDS: waits for the client's next WORD line (up to
# SECONDS) and prints its fields; "stats" asks for one first.
clientLine() {
  local before
  before="$(grep -c "^$1 " "$clientOut" || true)"
  if [ "$1" = stats ]; then kill -USR1 "$clientPid" 2>/dev/null || true; fi
  local deadline=$(( $(date +%s) + $2 ))
  while [ "$(date +%s)" -lt "$deadline" ] && kill -0 "$clientJob" 2>/dev/null; do
    [ "$(grep -c "^$1 " "$clientOut" || true)" -gt "$before" ] && break
    sleep 0.1
  done
  { grep "^$1 " "$clientOut" || true; } | tail -n 1 | cut -d' ' -f2-
}

# field KEY LINE: the value of KEY=... in LINE ("?" when the line lacks it,
# e.g. when the client did not answer).
field() {
  local v
  v="$(tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p")"
  echo "${v:-?}"
}

memory() {  # the server's resident memory now and at its peak
  awk '/^VmRSS:/ { r = $2 } /^VmHWM:/ { h = $2 } END { printf "vmrss_mb=%.1f vmhwm_mb=%.1f", r / 1024, h / 1024 }' \
    "/proc/$serverPid/status" 2>/dev/null || echo "vmrss_mb=? vmhwm_mb=?"
}

rowNews() {  # NAME CONNECTIONS
  rowServer "$1" "$2" || { echo "$1 server_did_not_start"; return; }
  echo "$1 connections=$2 $(news "$2" "$seconds" "$data/$1.out") $(load)"
}

# Twelve members, each with a rated game and a World Top Ten result, through
# the club's own requests, then GET / alone.
rowPage() {
  # Games ended at once, and hashing that costs nothing: the row measures the page.
  rowServer page64 64 --rated-game-seconds 0 --fast-hash || { echo "page64 server_did_not_start"; return; }
  local i cookie
  for i in $(seq 12); do
    curl -sS --max-time 30 -o /dev/null "$url/club" \
      --data "nick=page$i&pw=pw-load&city=Oslo&country1=Norway&country2=1-035&sex=M&email=&dater=14.12.2019"
    cookie="$(curl -sS --max-time 30 -D - -o /dev/null "$url/club" --data "nick=page$i&pw=pw-load&label0=0" |
      sed -n 's/^Set-Cookie: \([^;]*\).*/\1/Ip' | tr -d '\r')"
    curl -sS --max-time 30 -o /dev/null -H "Cookie: $cookie" "$url/club" \
      --data "nick=page$i&pw=pw-load&anyvlkon=1&anyvlbest=0&anyvlrating=1&anyvlR1=0&anyvlR2=0"
    curl -sS --max-time 30 -o /dev/null -H "Cookie: $cookie" "$url/club" \
      --data "nick=page$i&pw=pw-load&anyvlkon=1&anyvlbest=$(( 1600 + 10 * i ))&anyvlrating=$(( 1601 + 10 * i ))&anyvlR1=0&anyvlR2=0"
    curl -sS --max-time 30 -o /dev/null -H "Cookie: $cookie" "$url/wtt" \
      --data "gid=1&nick=page$i&city=Oslo&country=1-035&score=$(( 1600 + 10 * i ))&R7=M&R8=2.2&R9=%23&R10=%23*"
  done
  echo "page64 connections=64 rows=$(curl -sS --max-time 10 "$url/" | grep -c '<td class="score">')" \
    "$(news 64 "$seconds" "$data/page64.out" /) $(load)"
}

rowIdle() {
  local measured=$(( seconds < 10 ? seconds : 10 )) ready before after
  rowServer idle $(( idleCount + 64 )) || { echo "idle server_did_not_start"; return; }
  slowClients idle "$idleCount" $(( measured + 90 ))
  ready="$(clientLine ready 25)"
  before="$(clientLine stats 5)"
  local figures
  figures="$(news 64 "$measured" "$data/idle.out")"
  after="$(clientLine stats 5)"
  echo "idle idle_connections=$idleCount open_before=$(field open "$before") open_after=$(field open "$after")" \
    "answered=$(field answered "$after") failed=$(field failed "$after") setup_s=$(field seconds "$ready")" \
    "$(memory) connections=64 $figures $(load)$(clientTrouble)"
}

rowTrickle() {
  local ready before after figures
  rowServer trickle $(( trickleCount + 64 )) || { echo "trickle server_did_not_start"; return; }
  slowClients trickle "$trickleCount" $(( seconds + 90 ))
  ready="$(clientLine ready 25)"
  before="$(clientLine stats 5)"
  figures="$(news 64 "$seconds" "$data/trickle.out")"
  after="$(clientLine stats 5)"
  local closed
  closed="$(field closed "$after") $(field closed "$before")"
  [[ "$closed" =~ ^[0-9]+\ [0-9]+$ ]] && closed=$(( ${closed% *} - ${closed#* } )) || closed="?"
  echo "trickle trickle_connections=$trickleCount closed_by_server=$(field closed "$after")" \
    "closed_while_measured=$closed" \
    "open_after=$(field open "$after") run_s=$(field seconds "$after") connections=64 $figures $(load)$(clientTrouble)"
}

rowMix() {
  if bash bench/club_load.sh --server "$server" "$seconds" 64 >"$data/mix.out" 2>&1; then
    echo "mix connections=64 $(tail -n 1 "$data/mix.out")"
  else
    echo "mix failed=\"$(tail -n 3 "$data/mix.out" | tr '\n' ' ' | cut -c1-200)\""
  fi
}

echo "server=$server seconds=$seconds cores=$(nproc)"
for row in "${rows[@]}"; do
  case "$row" in
    news64) rowNews news64 64 ;;
    news1000) rowNews news1000 1000 ;;
    idle) rowIdle ;;
    trickle) rowTrickle ;;
    mix) rowMix ;;
    page64) rowPage ;;
  esac
  stopRow
done
