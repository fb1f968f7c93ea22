#!/usr/bin/env bash
# Installs what is missing, checks the sources' layout, builds everything once
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer, runs every test
# in that build, and fuzzes every parser of outside input for a bounded time.
# A failing test, a sanitizer report or a fuzzer finding fails the run.
#
# One build serves all three: the instrumented program behaves as the
# released one (every test passes in both; tools/build.sh makes the
# released one), and a second, uninstrumented build and run would double the
# time without finding more.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# Every source as .clang-format lays it out.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# -O1 and line tables (enough for the reports' file:line) keep the
# instrumented build and its run short.
cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" -DPEMBROOK_SANITIZE=ON -DPEMBROOK_FUZZ=ON >/dev/null
cmake --build build-sanitize -j2
source tools/sanitizer-options.sh
# Four test classes at a time on two cores: most of their time is spent
# waiting on timers, page changes and servers, not computing.
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure --timeout 600 -j4
FUZZ_SECONDS=${FUZZ_SECONDS:-10} tools/fuzz.sh
