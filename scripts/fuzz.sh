#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each
# for SECONDS (default 600), one process at a time, on a working corpus kept in
# build-fuzz/corpus/NAME that starts from the seeds in fuzz/corpus/NAME.
#   scripts/fuzz.sh [SECONDS]   SECONDS 0: build, then run each target once
#                               over its seeds and corpus (the CI check)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
seconds="${1:-600}"
dir=build-fuzz

args=(-DVELLORY_FUZZ=ON -DVELLORY_TESTS=OFF -DVELLORY_BENCH=OFF)
# Nothing the fuzz targets link needs the assets; reuse a generator if one is built.
[ -x build/tools/assetgen/assetgen ] && args+=(-DVELLORY_ASSETGEN_EXECUTABLE="$root/build/tools/assetgen/assetgen")
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzzers

status=0
for fuzzer in "$dir"/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer" _fuzz)"
  corpus="$dir/corpus/$name"
  artifacts="$dir/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  if [ "$seconds" -eq 0 ]; then
    limit=(-runs=0)
  else
    limit=(-max_total_time="$seconds")
  fi
  log="$dir/$name.log"
  echo "== $name: ${seconds}s"
  if ! "$fuzzer" "${limit[@]}" -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    status=1
    tail -n 40 "$log"
    echo "== $name: FAILED; the input that broke it is in $artifacts"
  fi
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  echo "== $name: ${execs:-?} execs, corpus $(find "$corpus" -type f | wc -l) files ($(du -sk "$corpus" | cut -f1) KiB), seeds ${#seeds[@]} folder(s)"
done
exit "$status"
