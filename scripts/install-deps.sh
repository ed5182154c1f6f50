#!/usr/bin/env bash
# Installs every Debian package the project needs that is not installed yet.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache mold
  qt6-base-dev qt6-base-private-dev libxcb1-dev libsdl2-mixer-dev libmp3lame-dev libgif-dev libcurl4-openssl-dev
  libcpp-httplib-dev libboost1.81-dev libsqlite3-dev libsodium-dev postgresql libpq-dev
  libgtest-dev libbenchmark-dev python3-pyftpdlib python3-pil python3-openssl
  fonts-dejavu fonts-liberation fonts-liberation2 fonts-eurofurence
  xvfb xauth sox libsox-fmt-mp3
  clang libclang-rt-14-dev
  wrk
  chromium chromium-driver  # the tests only: the club server's pages in a browser
  dpkg-dev file librsvg2-bin desktop-file-utils appstream man-db groff-base
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
