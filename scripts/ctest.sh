#!/usr/bin/env bash
# Runs a build tree's tests: scripts/ctest.sh BUILD_DIR [ctest arguments]
#
# Four tests per core: most of the suite's time is spent waiting (on servers,
# time-outs, the installed game's 31-second demo); one test per core kept the
# processors busy about a third of the time. The longest waits start first
# (their COST).
set -euo pipefail
dir=$1
shift
exec ctest --test-dir "$dir" --output-on-failure --timeout 600 -j "$(( 4 * $(nproc) ))" "$@"
