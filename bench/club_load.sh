#!/usr/bin/env bash
# Load on the reference club server: for SECONDS, two wrk processes at once
# against one server, the club's request mix (bench/load/club_mix.lua) on most
# connections and the GET /news baseline (bench/load/news.lua) on the rest
# (one in eight). Prints both RESULT lines and a final line with the
# requests per second and p50/p99 latency of each and their ratio (mix/baseline).
#   bench/club_load.sh [--fast-hash] [SECONDS] [CONNECTIONS]   defaults 30 and 64
# Passwords are hashed for real unless --fast-hash (the server's test hashing).
# The server listens on 127.0.0.1 on a free port, on a fresh temporary data
# folder, and is always stopped. Needs wrk and curl (scripts/install-deps.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

hashing=real
serverArgs=()
if [ "${1:-}" = "--fast-hash" ]; then
  hashing=fast
  serverArgs+=(--fast-hash)
  shift
fi
seconds="${1:-30}"
connections="${2:-64}"
[ "$connections" -ge 2 ] || { echo "club_load.sh: CONNECTIONS must be 2 or more" >&2; exit 2; }
baseline=$(( connections / 8 > 0 ? connections / 8 : 1 ))
mix=$(( connections - baseline ))
mixThreads=$(( mix >= 2 ? 2 : 1 ))
# Twice the mix's connections: each wrk thread then saves more members in
# turn than it has connections, so a member's saves never overlap.
members=$(( 2 * mix ))
for tool in wrk curl; do
  command -v "$tool" >/dev/null || { echo "club_load.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

server=build/server/vellory-club
if [ ! -x "$server" ]; then
  [ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
  cmake --build build --target vellory-club
fi

data="$(mktemp -d)"
pid=""
stop() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$data"
}
trap stop EXIT
trap 'exit 130' INT TERM

# The server stops by itself well after the run should have ended.
timeout $(( seconds + 600 )) "$server" --listen 127.0.0.1:0 --data "$data/club" "${serverArgs[@]}" \
  >"$data/server.log" 2>&1 &
pid=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$data/server.log")"
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || { echo "club_load.sh: the server did not start" >&2; cat "$data/server.log" >&2; exit 1; }
url="http://127.0.0.1:$port"

# The members, two requests at a time (a real hash takes a core each).
started=$(date +%s.%N)
seq "$members" | xargs -P 2 -I{} curl -sS --max-time 30 -o "$data/made-{}" "$url/club" \
  --data "nick=load{}&pw=pw-load&city=Oslo&country1=Norway&country2=1-035&sex=M&email=&dater=14.12.2019"
made="$( (grep -lx ok "$data"/made-* || true) | wc -l)"
[ "$made" -eq "$members" ] || { echo "club_load.sh: only $made of $members members were created" >&2; exit 1; }
echo "members=$members hashing=$hashing created_in_s=$(echo "$(date +%s.%N) - $started" | bc)"

run() {  # SCRIPT THREADS CONNECTIONS OUTPUT
  VELLORY_LOAD_MEMBERS="$members" VELLORY_LOAD_THREADS="$2" \
    wrk -t "$2" -c "$3" -d "${seconds}s" --timeout 10s -s "bench/load/$1" "$url" >"$4" 2>&1
}
run club_mix.lua "$mixThreads" "$mix" "$data/mix.out" &
mixJob=$!
run news.lua 1 "$baseline" "$data/news.out" &
newsJob=$!
wait "$mixJob" "$newsJob"
load="$(cut -d' ' -f1-3 /proc/loadavg)"

result() {  # OUTPUT KEY
  grep '^RESULT' "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"
}
for run in mix news; do
  grep -q '^RESULT' "$data/$run.out" || { echo "club_load.sh: wrk ($run) gave no result" >&2; cat "$data/$run.out" >&2; exit 1; }
  echo "$run connections=$([ $run = mix ] && echo "$mix" || echo "$baseline") $(grep '^RESULT' "$data/$run.out")"
  # wrk's split of the errors (connect, read, write, timeout), when there are any.
  sed -n 's/^ *\(Socket errors\|Non-2xx\)/  \1/p' "$data/$run.out"
done
ratio="$(awk -v m="$(result "$data/mix.out" rps)" -v n="$(result "$data/news.out" rps)" 'BEGIN { printf "%.3f", (n > 0 ? m / n : 0) }')"
echo "mix_rps=$(result "$data/mix.out" rps) mix_p50_ms=$(result "$data/mix.out" p50_ms)" \
  "mix_p99_ms=$(result "$data/mix.out" p99_ms) news_rps=$(result "$data/news.out" rps)" \
  "news_p50_ms=$(result "$data/news.out" p50_ms) news_p99_ms=$(result "$data/news.out" p99_ms)" \
  "ratio=$ratio hashing=$hashing seconds=$seconds connections=$connections load=\"$load\""
