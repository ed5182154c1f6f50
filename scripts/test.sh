#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite, and prints
# how long the build and the tests took.
#   scripts/test.sh             normal build in build/, the fuzz check, the tests
#   scripts/test.sh --sanitize  AddressSanitizer + UBSan build in build-asan/
# Any further arguments go to ctest: scripts/test.sh -R Cipher
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh

sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi

started=$(date +%s)
if [ "$sanitize" = 1 ]; then
  # The asset generator is a build tool, not shipped code: reuse the normal
  # build's one (building it with sanitizers only makes generation slow).
  if [ ! -x build/tools/assetgen/assetgen ]; then
    bash scripts/build.sh build --target assetgen
  fi
  bash scripts/build.sh build-asan -DVELLORY_SANITIZE=ON -DVELLORY_BENCH=OFF \
    -DVELLORY_ASSETGEN_EXECUTABLE="$root/build/tools/assetgen/assetgen"
  built=$(date +%s)
  # Leak checking is off: Qt and fontconfig keep process-lifetime caches.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  dir=build-asan
  fuzz=""
else
  bash scripts/build.sh build
  built=$(date +%s)
  # The fuzz targets build with clang and run once over their seeds; the long
  # runs are scripts/fuzz.sh's.
  bash scripts/fuzz.sh 0
  fuzz=", fuzz check $(( $(date +%s) - built )) s"
  dir=build
fi

tested=$(date +%s)
status=0
bash scripts/ctest.sh "$dir" "$@" || status=$?
echo "$dir: build $(( built - started )) s${fuzz}, tests $(( $(date +%s) - tested )) s"
exit "$status"
