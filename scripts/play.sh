#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game together with the local
# club server and the club's photo FTP server (sharing the club's photo folder,
# logging members in through the club); both run in the background and stop
# when the game ends. The game also runs when they cannot start (for instance
# when a club server already listens on the port).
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

# The FTP server asks the club whether a member's password is right, naming
# the FTP client's address, which the club then trusts from 127.0.0.1.
build/server/vellory-club --listen 127.0.0.1:8765 --data "$club_dir" --trusted-proxy 127.0.0.1 "${config[@]}" &
servers+=($!)

# The FTP port is a setting (FtpPort) of the game.
ftp_port="$(build/server/vellory-club --ftp-login-env "${config[@]}" | sed -n 's/^VELLORY_FTP_PORT=//p' || true)"
/usr/bin/python3 server/photo_ftp.py --listen "127.0.0.1:${ftp_port:-2121}" \
  --club http://127.0.0.1:8765/club "$club_dir/photos" &
servers+=($!)

status=0
build/Vellory/vellory "$@" || status=$?
exit "$status"
