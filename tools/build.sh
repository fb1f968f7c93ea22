#!/usr/bin/env bash
# Installs what is missing and builds as the program ships (Release: optimised, without the debug
# information that would make every build half again as long):
#   tools/build.sh BUILD_DIR [TARGET]      everything when no target is named
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=$1
target=${2:-all}
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target "$target"
