#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
#   scripts/test.sh             normal build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh

if [ "${1:-}" = "--sanitize" ]; then
  # The asset generator is a build tool, not shipped code: reuse the normal
  # build's one (building it with sanitizers only makes generation slow).
  if [ ! -x build/tools/assetgen/assetgen ]; then
    bash scripts/build.sh build --target assetgen
  fi
  bash scripts/build.sh build-asan -DVELLORY_SANITIZE=ON -DVELLORY_BENCH=OFF \
    -DVELLORY_ASSETGEN_EXECUTABLE="$root/build/tools/assetgen/assetgen"
  # Leak checking is off: Qt and fontconfig keep process-lifetime caches.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  cd build-asan
else
  bash scripts/build.sh build
  # The fuzz targets build with clang and run once over their seeds; the long
  # runs are scripts/fuzz.sh's.
  bash scripts/fuzz.sh 0
  cd build
fi
ctest --output-on-failure -j "$(nproc)" --timeout 600
