#!/usr/bin/env bash
# Installs the build into a throwaway prefix and checks what the desktop gets:
# the menu entry, the icon in every size, the language files, and a launcher
# that runs the program in the user's data folder with the language files
# copied there, keeping files the user has changed.
# Usage: installed_launcher.sh BUILD_DIR
set -euo pipefail
build=$1
start_tenths=100  # 10 s for the program to write its settings

scratch=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/pembrook.desktop
[ -f "$desktop" ] || fail "no menu entry"
grep -qx 'Exec=.*/pembrook-launch' "$desktop" || fail "the menu entry does not run the launcher"
grep -qx 'Icon=pembrook' "$desktop" || fail "the menu entry names another icon"
for size in 16 32 48 64 128; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/pembrook.png
  [ -f "$png" ] || fail "no $size pixel icon"
  # Width and height stand in the PNG header from byte 16 on.
  read -r -a header < <(od -An -tu1 -j16 -N8 "$png")
  width=$(((header[2] << 8) | header[3]))
  height=$(((header[6] << 8) | header[7]))
  [ "${width}x${height}" = "${size}x${size}" ] || fail "the $size pixel icon is ${width}x${height}"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/pembrook.svg" || fail "no scalable icon"
[ -x "$prefix/bin/pembrook" ] && [ -x "$prefix/bin/pembrook-launch" ] || fail "program or launcher missing"

home=$scratch/home
workdir=$home/.local/share/pembrook
launch() {
  rm -f "$workdir/settings.ini"
  env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$prefix/bin/pembrook-launch" \
    >"$scratch/output.txt" 2>&1 &
  pid=$!
  for ((tenth = 0; tenth < start_tenths; ++tenth)); do
    [ -f "$workdir/settings.ini" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$scratch/output.txt" >&2; fail "the program ended"; }
    sleep 0.1
  done
  [ -f "$workdir/settings.ini" ] || fail "no settings.ini in $workdir within $((start_tenths / 10)) s"
  [ "$(readlink "/proc/$pid/cwd")" = "$workdir" ] || fail "the program does not run in $workdir"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

launch
for file in "$prefix"/share/pembrook/Language/*.ini; do
  cmp -s "$file" "$workdir/Language/${file##*/}" || fail "${file##*/} not copied for the user"
done

# The user's own changes survive; a file the user lacks comes back.
echo '; changed by the user' >>"$workdir/Language/English.ini"
rm "$workdir/Language/Deutsch.ini"
launch
grep -q 'changed by the user' "$workdir/Language/English.ini" || fail "the user's English.ini was replaced"
[ -f "$workdir/Language/Deutsch.ini" ] || fail "Deutsch.ini was not copied again"
echo "installed: menu entry, icons, language files; launcher runs in $workdir"
