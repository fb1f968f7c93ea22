#!/usr/bin/env bash
# Shows the program's whole job without an FTP server of your own: a local FTP
# server on 127.0.0.1 serves a small sample web site, and the program starts
# with user name, host and port filled in (the password is "demo").
# Everything happens in demo-run/ at the repository root, made afresh on every
# run, so the sample site is whole again each time. Closing the program stops
# the server. PEMBROOK_BUILD_DIR names another build directory than build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PEMBROOK_BUILD_DIR:-$root/build}"
run="$root/demo-run"
user=demo
password=demo
language=English

"$root/tools/build.sh" "$build" pembrook

rm -rf "$run"
mkdir -p "$run"
cp -R "$root/demo/site" "$run/site"
cp -R "$root/Language" "$run/Language"

# The server ends when its standard input closes, so it never outlives this
# script; Debian installs pyftpdlib for /usr/bin/python3 only.
coproc ftpd { exec /usr/bin/python3 "$root/tests/support/ftpd.py" "$run/site" "$user" "$password" 2>"$run/ftpd.log"; }
# Bash forgets the coprocess's variables once it has ended.
server_pid=$ftpd_PID
from_server=${ftpd[0]}
to_server=${ftpd[1]}
port=
read -r -t 15 word port <&"$from_server" || true
if [ "${word:-}" != PORT ] || [ -z "$port" ]; then
  echo "The demo FTP server did not start:" >&2
  cat "$run/ftpd.log" >&2
  exit 1
fi
# settings.ini as the program writes it: CR LF lines, connection values in
# Base64 without line breaks. The demo server speaks plain FTP, and nothing
# leaves this computer, so encryption is off: the program would otherwise ask
# whether to send the password unencrypted.
encoded() { printf %s "$1" | base64 -w0; }
printf '[Settings]\r\nLanguage=%s\r\n[FTPConnect]\r\nUsername=%s\r\nHost=%s\r\nPort=%s\r\nEncryption=None\r\n' \
  "$language" "$(encoded "$user")" "$(encoded 127.0.0.1)" "$(encoded "$port")" >"$run/settings.ini"

cat <<EOF
Demo FTP server on 127.0.0.1 port $port, serving demo-run/site/.
Log in as "$user" with the password "$password"; the other fields are filled in.
Close the program to stop the server.
EOF

status=0
(cd "$run" && exec "$build/src/pembrook" "$@") || status=$?

exec {to_server}>&-
for _ in $(seq 50); do
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
kill "$server_pid" 2>/dev/null || true

echo
echo "robots.txt on the demo server now (demo-run/site/robots.txt):"
sed 's/^/  /' "$run/site/robots.txt" 2>/dev/null || echo "  (none)"
shopt -s nullglob
backups=("$run"/site/robots\[*\].txt)
((${#backups[@]} == 0)) || echo "The old one, moved aside: ${backups[*]##*/}"
echo "Files the program wrote in its working directory (demo-run/):"
written=("$run"/*_robots.txt "$run"/*_log.txt)
if ((${#written[@]})); then printf '  %s\n' "${written[@]##*/}"; else echo "  (none)"; fi
exit "$status"
