#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# and the npm package the robots.txt tests ask (in tests/oracles, as its
# package-lock.json fixes it); does nothing when they are all there already.
#
# The interoperability tests start Debian's own FTP servers. Their packages
# conflict with each other, so vsftpd is installed as a package (its
# postinst makes the `ftp` user and pulls in the PAM modules it logs users in
# with), while ProFTPD (proftpd-core with mod_tls from proftpd-mod-crypto)
# and Pure-FTPd are unpacked from their packages into $FTP_SERVERS, with
# their libraries installed as packages. That folder lies outside any build
# tree: it serves every build (build, build-sanitize, a developer's own),
# survives a fresh build, and is data that this script can make again,
# which is what /var/cache holds. No server is started or enabled as a
# service: the tests start each one in the foreground with their own
# configuration.
set -euo pipefail
FTP_SERVERS=${PEMBROOK_FTP_SERVERS:-/var/cache/pembrook/ftp-servers}

packages=(cmake g++ make pkg-config qt6-base-dev clang-format
          libssl-dev python3-pyftpdlib python3-openssl openssl xvfb xauth x11-utils curl clang libclang-rt-14-dev
          vsftpd libpam-pwdfile nftables python3-protego)
# A machine that has Node.js from elsewhere keeps it (and the npm it brings).
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
# Unpacked into $FTP_SERVERS/<folder>: folder, then its packages.
unpacked=("proftpd:proftpd-core proftpd-mod-crypto" "pure-ftpd:pure-ftpd")
# The programs of each unpacked folder that must run.
declare -A binaries=([proftpd]="usr/sbin/proftpd usr/lib/proftpd/mod_tls.so" [pure-ftpd]="usr/sbin/pure-ftpd usr/bin/pure-pw")

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
updated=false
apt_update() {
  $updated || "${as_root[@]}" apt-get update -qq
  updated=true
}
installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
apt_install() {
  apt_update
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}
# Whether every program of an unpacked folder finds all its libraries.
runs() {
  local folder=$1 binary
  for binary in ${binaries[$folder]}; do
    [ -e "$FTP_SERVERS/$folder/$binary" ] || return 1
    ! ldd "$FTP_SERVERS/$folder/$binary" 2>&1 | grep -q 'not found' || return 1
  done
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
if ((${#missing[@]})); then
  # A package's postinst may start its service; nothing is started here.
  policy=/usr/sbin/policy-rc.d
  made_policy=false
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | "${as_root[@]}" tee "$policy" >/dev/null
    "${as_root[@]}" chmod 755 "$policy"
    made_policy=true
  fi
  status=0
  apt_install "${missing[@]}" || status=$?
  if $made_policy; then "${as_root[@]}" rm -f "$policy"; fi
  ((status == 0)) || exit $status
  # Nor does vsftpd start with the machine.
  if [[ " ${missing[*]} " == *" vsftpd "* ]]; then
    "${as_root[@]}" update-rc.d vsftpd disable >/dev/null 2>&1 || true
    if command -v systemctl >/dev/null; then "${as_root[@]}" systemctl disable vsftpd.service >/dev/null 2>&1 || true; fi
  fi
fi

for entry in "${unpacked[@]}"; do
  folder=${entry%%:*}
  read -r -a debs <<<"${entry#*:}"
  runs "$folder" && continue
  apt_update
  download=$(mktemp -d)
  # apt's note that root downloads outside its sandbox is no error.
  (cd "$download" && apt-get download -qq "${debs[@]}" 2>&1 | { grep -v 'unsandboxed as root' || true; } >&2)
  # Their libraries, as packages: the first choice of each dependency
  # that is a library.
  libraries=()
  for deb in "$download"/*.deb; do
    while read -r dependency; do
      name=${dependency%% *}
      if [[ $name == lib* ]] && ! installed "$name"; then libraries+=("$name"); fi
    done < <(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -e 's/|.*//' -e 's/^ *//')
  done
  ((${#libraries[@]} == 0)) || apt_install "${libraries[@]}"
  "${as_root[@]}" rm -rf "$FTP_SERVERS/$folder"
  "${as_root[@]}" mkdir -p "$FTP_SERVERS/$folder"
  for deb in "$download"/*.deb; do
    "${as_root[@]}" dpkg-deb -x "$deb" "$FTP_SERVERS/$folder"
    dpkg-deb -f "$deb" Package Version | paste -sd' ' | "${as_root[@]}" tee -a "$FTP_SERVERS/$folder/PACKAGES" >/dev/null
  done
  rm -rf "$download"
  if ! runs "$folder"; then
    echo "install-deps: the programs unpacked into $FTP_SERVERS/$folder do not run:" >&2
    for binary in ${binaries[$folder]}; do ldd "$FTP_SERVERS/$folder/$binary" | grep 'not found' >&2 || true; done
    exit 1
  fi
done

oracles="$(cd "$(dirname "$0")/.." && pwd)/tests/oracles"
version_of() { node -p "require(process.argv[1])$2" "$1" 2>/dev/null || true; }
wanted=$(version_of "$oracles/package-lock.json" ".packages['node_modules/robots-parser'].version")
installed=$(version_of "$oracles/node_modules/robots-parser/package.json" ".version")
if [ "$installed" != "$wanted" ]; then
  (cd "$oracles" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
