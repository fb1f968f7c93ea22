#!/usr/bin/env bash
# Installs what is missing and builds as the program ships (RelWithDebInfo):
#   tools/build.sh BUILD_DIR [TARGET]      everything when no target is named
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=$1
target=${2:-all}
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target "$target"
