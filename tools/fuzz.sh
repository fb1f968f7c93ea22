#!/usr/bin/env bash
# Fuzzes every parser of outside input for a bounded time, starting from the
# seed corpus in tests/fuzz/corpus/<target>/. A crash, a sanitizer report, a
# leak or an input that takes too long fails the run; the input that did it is
# kept and named, to be added to the corpus as a regression once fixed.
#
#   tools/fuzz.sh                                  every target, 15 s each
#   FUZZ_SECONDS=600 tools/fuzz.sh FtpReplyFuzz    one target, longer
#
# FUZZ_JOBS targets run side by side (default 2, one per core).
# Needs a build configured with clang and both options, e.g.
#   cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER=clang++ \
#         -DPEMBROOK_SANITIZE=ON -DPEMBROOK_FUZZ=ON && cmake --build build-sanitize -j2
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/sanitizer-options.sh

build=${FUZZ_BUILD_DIR:-build-sanitize}
seconds=${FUZZ_SECONDS:-15}
jobs=${FUZZ_JOBS:-2}
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(ListingParserFuzz FtpReplyFuzz ListingLinesFuzz Base64Fuzz ProfileFileFuzz LanguageFileFuzz RobotsMatcherFuzz
           RobotsTxtFileFuzz AgentPresetsFuzz)
fi

# New inputs go to a scratch directory; the corpus in the repository is only read.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pembrook-fuzz.XXXXXX")
# The targets that write files run several times faster where syncing costs nothing.
fuzz_tmp=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && fuzz_tmp=/dev/shm

fuzz() {
  local target=$1 work="$scratch/$1"
  mkdir -p "$work/found" "$work/artifacts"
  # -timeout: seconds one input may take before it counts as a hang.
  if TMPDIR=$fuzz_tmp "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
       -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
       "$work/found" "$PWD/tests/fuzz/corpus/$target" >"$work/log" 2>&1; then
    echo "$target: clean, $(grep -m1 -o 'number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$') runs in $seconds s"
  else
    tail -n 60 "$work/log"
    echo "$target: FAILED; the input is in $work/artifacts/" >&2
    return 1
  fi
}

pids=()
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do
    wait -n || true
  done
  fuzz "$target" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done

if ((failed)); then
  echo "Fuzzing failed (logs and inputs kept in $scratch)" >&2
  exit 1
fi
rm -rf "$scratch"
