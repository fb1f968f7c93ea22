#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. The working
# directory is where settings.ini and the Language folder live: the
# repository root unless PEMBROOK_WORKDIR names another.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/build.sh" "$root/build" pembrook
cd "${PEMBROOK_WORKDIR:-$root}"
exec "$root/build/src/pembrook" "$@"
