#!/usr/bin/env bash
# Load on the reference club server: for SECONDS, three wrk processes at once
# against the server, the club's request mix (bench/load/club_mix.lua) on most
# connections, the GET /news baseline (bench/load/news.lua) on one in eight and
# the club's public page, GET / (the top ten and the World Top Ten from the
# store), on another one in eight. Prints the three RESULT lines and a final
# line with the requests per second and p50/p99 latency of each and the ratio
# mix/baseline.
#   bench/club_load.sh [--server PATH] [--fast-hash] [--postgres] [--instances N]
#                      [SECONDS] [CONNECTIONS]                 defaults 30 and 64
# --server PATH measures another build (default build/server/vellory-club,
# built when missing). Passwords are hashed for real unless --fast-hash (the
# server's test hashing).
# --postgres keeps the club in a PostgreSQL server of the run's own (initdb in
# a temporary folder, as "nobody" under root) instead of SQLite; --instances N
# starts N servers on the one database and spreads wrk's threads over them
# round robin (bench/load/spread.lua).
# Everything listens on 127.0.0.1 on free ports, on fresh temporary folders,
# and is always stopped. Needs wrk and curl (scripts/install-deps.sh).
# bench/club_load_rows.sh measures the HTTP core itself (many, idle and slow
# connections) and runs this script for its request-mix row.
set -euo pipefail
caller="$PWD"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
. bench/load/server.sh

hashing=real
serverArgs=()
store=sqlite
instances=1
server=""
while [ $# -gt 0 ]; do
  case "$1" in
    --fast-hash) hashing=fast; serverArgs+=(--fast-hash); shift ;;
    --postgres) store=postgresql; shift ;;
    --instances) instances="${2:-}"; shift 2 || true ;;
    --server) server="$(cd "$caller" && realpath -e -- "${2:-}")" || exit 2; shift 2 ;;
    --*) echo "club_load.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
seconds="${1:-30}"
connections="${2:-64}"
[ "$connections" -ge 3 ] || { echo "club_load.sh: CONNECTIONS must be 3 or more" >&2; exit 2; }
[[ "$instances" =~ ^[1-9][0-9]?$ ]] || { echo "club_load.sh: --instances wants a number from 1 to 99" >&2; exit 2; }
baseline=$(( connections / 8 > 0 ? connections / 8 : 1 ))
pages=$baseline
mix=$(( connections - baseline - pages ))
# At least one wrk thread per instance, where the connections allow it.
mixThreads=$(( instances > 2 ? instances : 2 ))
mixThreads=$(( mixThreads > mix ? mix : mixThreads ))
newsThreads=$(( instances > baseline ? baseline : instances ))
pageThreads=$newsThreads
# Twice the mix's connections: each wrk thread then saves more members in
# turn than it has connections, so a member's saves never overlap.
members=$(( 2 * mix ))
for tool in wrk curl; do
  command -v "$tool" >/dev/null || { echo "club_load.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

if [ -z "$server" ]; then
  server=build/server/vellory-club
  if [ ! -x "$server" ]; then
    [ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
    cmake --build build --target vellory-club
  fi
fi
[ -x "$server" ] || { echo "club_load.sh: no server at $server" >&2; exit 2; }

data="$(mktemp -d)"
pids=()
pgdir=""
pgpid=""
pgbin="$(pg_config --bindir 2>/dev/null || echo /usr/lib/postgresql/15/bin)"
pgRun=()
stop() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ -n "$pgpid" ]; then
    "${pgRun[@]}" "$pgbin/pg_ctl" stop -D "$pgdir/data" -m fast >/dev/null 2>&1 || kill "$pgpid" 2>/dev/null || true
    wait "$pgpid" 2>/dev/null || true
  fi
  [ -n "$pgdir" ] && rm -rf "$pgdir"
  rm -rf "$data"
}
trap stop EXIT
trap 'exit 130' INT TERM

dbArgs=()
if [ "$store" = postgresql ]; then
  pgdir="$(mktemp -d /tmp/vellory-pg-XXXXXX)"
  # PostgreSQL refuses root: under root its programs run as "nobody", in its
  # own folder (the run's folder is root's alone).
  pgRun=(env --chdir="$pgdir")
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$pgdir"
    pgRun=(setpriv --reuid=nobody --regid=nogroup --clear-groups -- "${pgRun[@]}")
  fi
  "${pgRun[@]}" "$pgbin/initdb" -D "$pgdir/data" -U postgres -A trust -E UTF8 --locale=C --no-instructions \
    >"$data/initdb.log" 2>&1 || { echo "club_load.sh: initdb failed" >&2; cat "$data/initdb.log" >&2; exit 1; }
  pgport="$(freePort)"
  # Durable as in production: fsync and synchronous commits stay on.
  timeout $(( seconds + 600 )) "${pgRun[@]}" "$pgbin/postgres" -D "$pgdir/data" -k "$pgdir" -h 127.0.0.1 \
    -p "$pgport" -c max_connections=200 >"$data/postgres.log" 2>&1 &
  pgpid=$!
  for _ in $(seq 100); do
    "$pgbin/pg_isready" -q -h 127.0.0.1 -p "$pgport" && break
    sleep 0.1
  done
  "$pgbin/createdb" -h 127.0.0.1 -p "$pgport" -U postgres club \
    || { echo "club_load.sh: PostgreSQL did not start" >&2; cat "$data/postgres.log" >&2; exit 1; }
  dbArgs=(--database "postgresql://postgres@127.0.0.1:$pgport/club")
elif [ "$instances" -gt 1 ]; then
  dbArgs=(--database "$data/club.sqlite")
fi

# The servers stop by themselves well after the run should have ended.
ports=()
# Room for every wrk connection and a reconnecting one, where there are caps.
read -r -a capArgs <<<"$(connectionCaps "$server" $(( connections + 64 )))"
for i in $(seq "$instances"); do
  startServer "$server" "$data/server$i.log" $(( seconds + 600 )) --data "$data/club$i" "${serverArgs[@]}" \
    "${capArgs[@]}" "${dbArgs[@]}" || { pids+=("$startedPid"); echo "club_load.sh: server $i did not start" >&2; exit 1; }
  pids+=("$startedPid")
  ports+=("$startedPort")
done
url="http://127.0.0.1:${ports[0]}"
spreadPorts="$(IFS=,; echo "${ports[*]}")"

# The members, two requests at a time (a real hash takes a core each).
started=$(date +%s.%N)
seq "$members" | xargs -P 2 -I{} curl -sS --max-time 30 -o "$data/made-{}" "$url/club" \
  --data "nick=load{}&pw=pw-load&city=Oslo&country1=Norway&country2=1-035&sex=M&email=&dater=14.12.2019"
made="$( (grep -lx ok "$data"/made-* || true) | wc -l)"
[ "$made" -eq "$members" ] || { echo "club_load.sh: only $made of $members members were created" >&2; exit 1; }
echo "members=$members hashing=$hashing created_in_s=$(echo "$(date +%s.%N) - $started" | bc)"
# Each member logs in once, as a player does on opening the club: the run
# then measures the server with its credential cache warm, as in play.
warmed=$(date +%s.%N)
for port in "${ports[@]}"; do
  seq "$members" | xargs -P 2 -I{} curl -sS --max-time 30 -o /dev/null "http://127.0.0.1:$port/club" \
    --data "nick=load{}&pw=pw-load&label0=0"
done
echo "logged_in_s=$(echo "$(date +%s.%N) - $warmed" | bc)"

run() {  # SCRIPT THREADS CONNECTIONS OUTPUT [PATH]
  VELLORY_LOAD_MEMBERS="$members" VELLORY_LOAD_THREADS="$2" VELLORY_LOAD_PORTS="$spreadPorts" \
    VELLORY_LOAD_PATH="${5:-/news}" wrk -t "$2" -c "$3" -d "${seconds}s" --timeout 10s -s "bench/load/$1" "$url" >"$4" 2>&1
}
run club_mix.lua "$mixThreads" "$mix" "$data/mix.out" &
mixJob=$!
run news.lua "$newsThreads" "$baseline" "$data/news.out" &
newsJob=$!
run news.lua "$pageThreads" "$pages" "$data/page.out" / &
pageJob=$!
wait "$mixJob" "$newsJob" "$pageJob"
load="$(cut -d' ' -f1-3 /proc/loadavg)"

result() {  # OUTPUT KEY
  grep '^RESULT' "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"
}
for run in mix news page; do
  grep -q '^RESULT' "$data/$run.out" || { echo "club_load.sh: wrk ($run) gave no result" >&2; cat "$data/$run.out" >&2; exit 1; }
  echo "$run connections=$([ $run = mix ] && echo "$mix" || echo "$baseline") $(grep '^RESULT' "$data/$run.out")"
  # wrk's split of the errors (connect, read, write, timeout), when there are any.
  sed -n 's/^ *\(Socket errors\|Non-2xx\)/  \1/p' "$data/$run.out"
done
ratio="$(awk -v m="$(result "$data/mix.out" rps)" -v n="$(result "$data/news.out" rps)" 'BEGIN { printf "%.3f", (n > 0 ? m / n : 0) }')"
echo "mix_rps=$(result "$data/mix.out" rps) mix_p50_ms=$(result "$data/mix.out" p50_ms)" \
  "mix_p99_ms=$(result "$data/mix.out" p99_ms) news_rps=$(result "$data/news.out" rps)" \
  "news_p50_ms=$(result "$data/news.out" p50_ms) news_p99_ms=$(result "$data/news.out" p99_ms)" \
  "page_rps=$(result "$data/page.out" rps) page_p50_ms=$(result "$data/page.out" p50_ms)" \
  "page_p99_ms=$(result "$data/page.out" p99_ms)" \
  "ratio=$ratio hashing=$hashing store=$store instances=$instances seconds=$seconds connections=$connections" \
  "load=\"$load\""
