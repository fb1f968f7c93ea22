#!/usr/bin/env bash
# Builds the benchmark in its own build directory and runs it in full:
#   bash bench/run.sh [--sizes 1000,10000,100000] [--repetitions 5] [--no-targets]
# Exits non-zero when a target is missed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
"$root/tools/build.sh" "$build" pembrook_bench
exec "$build/bench/pembrook_bench" "$@"
