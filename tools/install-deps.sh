#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need;
# does nothing when they are all there already.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev
          libssl-dev python3-pyftpdlib python3-openssl openssl xvfb xauth x11-utils curl clang libclang-rt-14-dev)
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
