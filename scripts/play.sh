#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game together with the local
# club server and an FTP server for photo uploads (sharing the club's photo
# folder); both run in the background and stop when the game ends. The game
# also runs when they cannot start (for instance when a club server already
# listens on the port).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh build

club_dir="${XDG_DATA_HOME:-$HOME/.local/share}/vellory/club"
mkdir -p "$club_dir/photos"
config=()
[ -f build/Vellory/vellory.conf ] && config=(--config build/Vellory/vellory.conf)

servers=()
stop_servers() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_servers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

build/server/vellory-club --listen 127.0.0.1:8765 --data "$club_dir" "${config[@]}" &
servers+=($!)

# The FTP login is a setting; it reaches the FTP server through its
# environment only, never through a command line.
(
  login="$(build/server/vellory-club --ftp-login-env "${config[@]}")"
  while IFS='=' read -r name value; do
    case "$name" in
      VELLORY_FTP_USER | VELLORY_FTP_PASSWORD | VELLORY_FTP_PORT) export "$name=$value" ;;
    esac
  done <<<"$login"
  unset login
  exec /usr/bin/python3 scripts/ftp_server.py "$club_dir/photos"
) &
servers+=($!)

status=0
build/Vellory/vellory "$@" || status=$?
exit "$status"
