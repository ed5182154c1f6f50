#!/usr/bin/env bash
# Checks the files of this folder for real, by hand: neither nginx nor systemd
# is something the club needs to build or test, so this is not part of CI.
#   deploy/check.sh            (NGINX_BIN=/path/to/nginx if it is not on PATH; nginx itself reads NGINX)
# 1. `systemd-analyze verify` on the units, the club's ExecStart pointed at
#    the built server.
# 2. `nginx -t` on the two nginx files, then nginx itself in front of two
#    instances of the built server (one shared SQLite file, each instance its
#    own news text) with a throwaway certificate: the club's paths answer over
#    TLS (HTTP/2) and plain HTTP, requests reach both instances, other paths
#    get 404, the public pages come from nginx's cache on a second request and
#    in the language Accept-Language asks for, and with one instance stopped
#    every request still succeeds.
# Everything listens on 127.0.0.1 on free ports, in a temporary folder, and is
# stopped at the end. Exit 0 when every check passed, 77 when a tool is
# missing, 1 otherwise.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
server="$root/build/server/vellory-club"
nginx="${NGINX_BIN:-$(command -v nginx || true)}"
[ -x "$server" ] || { echo "check.sh: build the server first (scripts/build.sh build)" >&2; exit 1; }
for tool in systemd-analyze curl openssl python3; do
  command -v "$tool" >/dev/null || { echo "check.sh: $tool is missing" >&2; exit 77; }
done
[ -n "$nginx" ] && [ -x "$nginx" ] || { echo "check.sh: nginx is missing (set NGINX_BIN=)" >&2; exit 77; }

t="$(mktemp -d)"
pids=()
stop() {
  [ -f "$t/nginx.pid" ] && kill "$(cat "$t/nginx.pid")" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$t"
}
trap stop EXIT
failures=0
check() {  # WHAT COMMAND...
  local what="$1"
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
freePort() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# ---- The unit ----
sed "s#/usr/local/bin/vellory-club#$server#" "$root/deploy/vellory-club@.service" >"$t/vellory-club@.service"
check "systemd-analyze verify vellory-club@.service" \
  bash -c "systemd-analyze verify '$t/vellory-club@.service' 2>&1 | tee '$t/verify.out' >&2; [ ! -s '$t/verify.out' ]"
cp "$root/deploy/vellory-photo-ftp.service" "$t/"
check "systemd-analyze verify vellory-photo-ftp.service" \
  bash -c "systemd-analyze verify '$t/vellory-photo-ftp.service' 2>&1 | tee '$t/verify-ftp.out' >&2; [ ! -s '$t/verify-ftp.out' ]"

# ---- Two instances ----
ports=()
for i in 1 2; do
  mkdir -p "$t/club$i"
  echo "news of instance $i" >"$t/club$i/news.txt"
  timeout 600 "$server" --listen 127.0.0.1:0 --data "$t/club$i" --database "$t/club.sqlite" --fast-hash \
    >"$t/server$i.log" 2>&1 &
  pids+=($!)
  port=""
  for _ in $(seq 100); do
    port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$t/server$i.log")"
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "check.sh: server $i did not start" >&2; cat "$t/server$i.log" >&2; exit 1; }
  ports+=("$port")
done

# ---- nginx, with the deployed files changed only in their places ----
tls="$(freePort)"
plain="$(freePort)"
openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=club.example.org -days 1 \
  -keyout "$t/privkey.pem" -out "$t/fullchain.pem" 2>/dev/null
sed -e "s#/etc/letsencrypt/live/club.example.org/#$t/#; s#/etc/nginx/snippets/#$t/#" \
  -e "s#listen 443 #listen 127.0.0.1:$tls #; s#listen 80;#listen 127.0.0.1:$plain;#; /listen \[::\]/d" \
  -e "s#127.0.0.1:8801#127.0.0.1:${ports[0]}#; s#127.0.0.1:8802#127.0.0.1:${ports[1]}#" \
  -e "s#/var/cache/nginx/vellory-club#$t/cache#" \
  "$root/deploy/nginx-vellory-club.conf" >"$t/vellory-club.conf"
cp "$root/deploy/nginx-vellory-club-proxy.conf" "$t/vellory-club-proxy.conf"
# Under root, nginx's workers would run as a user who cannot enter the
# temporary folder, where the page cache lives: they run as root here.
workerUser=""
[ "$(id -u)" -eq 0 ] && workerUser="user root;"
cat >"$t/nginx.conf" <<EOF
$workerUser
pid $t/nginx.pid;
error_log $t/error.log;
worker_processes 1;
events {}
http {
    access_log $t/access.log;
    client_body_temp_path $t/body;
    proxy_temp_path $t/proxy;
    fastcgi_temp_path $t/fastcgi;
    uwsgi_temp_path $t/uwsgi;
    scgi_temp_path $t/scgi;
    include $t/vellory-club.conf;
}
EOF
check "nginx -t" "$nginx" -t -q -c "$t/nginx.conf" -e "$t/error.log"
"$nginx" -c "$t/nginx.conf" -e "$t/error.log"
for _ in $(seq 50); do [ -s "$t/nginx.pid" ] && break; sleep 0.1; done

tlsUrl="https://club.example.org:$tls"
ask() {  # URL [curl options...]: prints the HTTP version, the status and the body
  local url="$1"
  shift
  curl -sS --max-time 10 --cacert "$t/fullchain.pem" --resolve "club.example.org:$tls:127.0.0.1" \
    -w '\n%{http_version} %{http_code}' "$@" "$url"
}

newsSeen() {  # what /news answered over ten requests, one text per line
  for _ in $(seq 10); do ask "$tlsUrl/news" | head -1; done | sort -u
}
check "TLS over HTTP/2 answers /news" [ "$(ask "$tlsUrl/news" | tail -1)" = "2 200" ]
seen="$(newsSeen)"
check "requests reach both instances" [ "$seen" = $'news of instance 1\nnews of instance 2' ]
check "plain HTTP answers /news" bash -c "curl -sS --max-time 10 http://127.0.0.1:$plain/news | grep -q 'news of instance'"
made="$(ask "$tlsUrl/club" --data "nick=Checker&pw=pw-check&city=Oslo&country1=Norway&country2=1-035&sex=M&email=&dater=14.12.2019")"
check "a member is created over TLS" [ "$(head -1 <<<"$made")" = ok ]
logins=0
for _ in $(seq 6); do
  ask "$tlsUrl/club" --data "nick=Checker&pw=pw-check&label0=0" | head -1 | grep -q '^\$Oslo Norway' && logins=$((logins + 1))
done
check "the member logs in through either instance (6 of 6)" [ "$logins" = 6 ]
check "a path outside the club's gets 404" [ "$(ask "$tlsUrl/club/../etc/passwd" | tail -1)" = "2 404" ]
check "a photo name outside NAME.jpg gets 404" [ "$(ask "$tlsUrl/photo/a/b.jpg" | tail -1)" = "2 404" ]

# ---- The public pages through the cache ----
ask "$tlsUrl/" -H 'Accept-Language: en' >"$t/page1"
check "the club's page answers over TLS" bash -c "[ \"\$(tail -1 '$t/page1')\" = '2 200' ] && grep -q 'Club members: <strong>1<' '$t/page1'"
ask "$tlsUrl/" -H 'Accept-Language: en' -D "$t/page2.head" >/dev/null
check "a second request for the page comes from nginx's cache" grep -qi '^x-cache-status: HIT' "$t/page2.head"
check "Accept-Language ru gets the Russian page, cached apart" \
  bash -c "curl -sS --max-time 10 -H 'Accept-Language: ru' http://127.0.0.1:$plain/ | grep -q 'Членов клуба'"
check "the stylesheet and a flag through nginx" bash -c "[ \"\$(curl -sS -o /dev/null -w '%{http_code}' http://127.0.0.1:$plain/site/site.css)\" = 200 ] &&
  [ \"\$(curl -sS -o /dev/null -w '%{http_code}' http://127.0.0.1:$plain/site/img/Flag1_035.png)\" = 200 ]"
check "a member's card" bash -c "curl -sS --max-time 10 http://127.0.0.1:$plain/member/Checker | grep -q '>Checker<'"

kill "${pids[1]}"
wait "${pids[1]}" 2>/dev/null || true
answered=0
for _ in $(seq 10); do [ "$(ask "$tlsUrl/news" | tail -1)" = "2 200" ] && answered=$((answered + 1)); done
check "with instance 2 stopped, 10 of 10 requests answered" [ "$answered" = 10 ]

[ "$failures" -eq 0 ] && echo "all checks passed" || { echo "$failures check(s) failed"; exit 1; }
