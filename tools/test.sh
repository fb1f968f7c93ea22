#!/usr/bin/env bash
# Installs what is missing, checks the sources' layout, builds everything and
# runs every test; then runs
# the whole suite again built with AddressSanitizer and UndefinedBehaviorSanitizer,
# and fuzzes every parser of outside input for a bounded time. A failing test,
# a sanitizer report or a fuzzer finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# Every source as .clang-format lays it out.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
tools/build.sh build
# Four test classes at a time on two cores: most of their time is spent
# waiting on timers, page changes and servers, not computing.
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --timeout 600 -j4

# Built by clang, so that the same build also gives the libFuzzer targets;
# -O1 and line tables (enough for the reports' file:line) keep the
# instrumented build and its run short.
cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" -DPEMBROOK_SANITIZE=ON -DPEMBROOK_FUZZ=ON >/dev/null
cmake --build build-sanitize -j2
source tools/sanitizer-options.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure --timeout 600 -j4
tools/fuzz.sh
