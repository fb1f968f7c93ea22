#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. The working
# directory is where settings.ini and the Language folder live: the
# repository root unless PEMBROOK_WORKDIR names another.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j2 --target pembrook
cd "${PEMBROOK_WORKDIR:-$root}"
exec "$root/build/src/pembrook" "$@"
