#!/usr/bin/env bash
# Starts the program on the X display named by DISPLAY, with the xcb platform
# and a fresh working directory, and checks its main window as the X server
# sees it: the size the program fixes, centred on the screen, with its icon.
# Leaves a picture of the window behind.
# Usage: window_on_display.sh PROGRAM GRABBER PICTURE
set -euo pipefail
program=$1
grabber=$2
picture=$3
settle_tenths=100  # 10 s for the window to appear with its final size

work=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- program output:" >&2
  cat "$work/output.txt" >&2 || true
  exit 1
}

(cd "$work" && QT_QPA_PLATFORM=xcb exec "$program" >"$work/output.txt" 2>&1) &
pid=$!

# Reads a number from xwininfo's report: field "Width:", "Height:", ...
info_field() { awk -v name="$1" '$0 ~ "^ *" name " " { print $NF; exit }' <<<"$info"; }

window=
for ((tenth = 0; tenth < settle_tenths; ++tenth)); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window settled"
  # The main window is the one titled Pembrook that has a window class;
  # Qt's helper windows have none.
  window=$(xwininfo -root -tree | awk '$2 == "\"Pembrook\":" && $3 ~ /^\("/ { print $1; exit }')
  if [ -n "$window" ]; then
    info=$(xwininfo -id "$window")
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    width=$(info_field Width:)
    height=$(info_field Height:)
    minimum=$(awk '/program specified minimum size:/ { print $5 "x" $7 }' <<<"$hints")
    maximum=$(awk '/program specified maximum size:/ { print $5 "x" $7 }' <<<"$hints")
    grep -q 'Map State: IsViewable' <<<"$info" \
      && [ "$minimum" = "${width}x${height}" ] && [ "$maximum" = "$minimum" ] && break
  fi
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled Pembrook within $((settle_tenths / 10)) s"
echo "window $window: ${width}x${height}, minimum ${minimum:-none}, maximum ${maximum:-none}"
[ "$minimum" = "${width}x${height}" ] && [ "$maximum" = "$minimum" ] \
  || fail "the window is not fixed at its size ${width}x${height}"
grep -q 'Map State: IsViewable' <<<"$info" || fail "the window is not shown"
# The design's client area is 257 x 289; the menu bar comes on top.
[ "$width" -ge 257 ] && [ "$height" -gt 289 ] || fail "the window is smaller than the design"

left=$(info_field 'Absolute upper-left X:')
top=$(info_field 'Absolute upper-left Y:')
info=$(xwininfo -root)
screen_width=$(info_field Width:)
screen_height=$(info_field Height:)
echo "at $left,$top on a ${screen_width}x${screen_height} screen"
centred() { (($1 - ($2 - $3) / 2 <= 1 && ($2 - $3) / 2 - $1 <= 1)); }
centred "$left" "$screen_width" "$width" && centred "$top" "$screen_height" "$height" \
  || fail "the window is not centred"

icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
echo "icons: $icons"
[[ $icons == *"Icon (16 x 16)"* && $icons == *"Icon (32 x 32)"* ]] \
  || fail "the window does not carry the 16 and 32 pixel icons"

grabbed=$(QT_QPA_PLATFORM=xcb "$grabber" "$window" "$picture") \
  || fail "no drawn picture of the window: $grabbed"
echo "picture $picture: $grabbed"
[ "${grabbed%% *}" = "${width}x${height}" ] || fail "the picture is not the window's size"
