#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# and the npm package the robots.txt tests ask (in tests/oracles, as its
# package-lock.json fixes it); does nothing when they are all there already.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
packages=(cmake g++ make pkg-config qt6-base-dev
          libssl-dev python3-pyftpdlib python3-openssl openssl xvfb xauth x11-utils curl clang libclang-rt-14-dev
          python3-protego)
# A machine that has Node.js from elsewhere keeps it (and the npm it brings).
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done
if ((${#missing[@]})); then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

oracles="$root/tests/oracles"
version_of() { node -p "require(process.argv[1])$2" "$1" 2>/dev/null || true; }
wanted=$(version_of "$oracles/package-lock.json" ".packages['node_modules/robots-parser'].version")
installed=$(version_of "$oracles/node_modules/robots-parser/package.json" ".version")
if [ "$installed" != "$wanted" ]; then
  (cd "$oracles" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
