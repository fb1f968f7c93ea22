#!/usr/bin/env bash
# Takes a picture of each of the six pages of the window, with the English
# texts, on a virtual X display with the xcb platform, into docs/screenshots/
# (the README shows them). Run it again after changing the window or the texts.
# PEMBROOK_BUILD_DIR names another build directory than build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PEMBROOK_BUILD_DIR:-$root/build}"

"$root/tools/build.sh" "$build" pembrook_screenshots

# The window reads the Language folder and writes settings.ini in its working
# directory: give it a throwaway one.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$root/Language" "$work/Language"
cd "$work"
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  env QT_QPA_PLATFORM=xcb "$build/pembrook_screenshots" "$root/docs/screenshots" English
ls "$root/docs/screenshots"
