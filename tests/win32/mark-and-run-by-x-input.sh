#!/bin/sh
# The product driven as a user drives it, by real X input events, on screens of two scalings:
# VardoHatch.exe opens a square room, "モノクロ化" is clicked, the room is clicked in the middle of
# the paint box, Alt+G runs the hatch and Alt+Y writes the exchange file. The paint box must have
# the screen's pixels (scaled with the DPI) and both runs must write the same hatch lines, within
# a pixel of the coarser screen.
# usage: mark-and-run-by-x-input.sh EXE WORK_DIR DPI=PREFIX DPI=PREFIX
# The environment gives the rest of what cmake/wine-run.sh needs (VARDO_WINE, LOCPATH). Needs an
# X display (DISPLAY), xdotool and ImageMagick.
set -u
exe=$1
work=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../cmake/wine-run.sh"
caption="Vardo－塗りハッチ"

fail() {
  echo "mark-and-run-by-x-input.sh: $*" >&2
  exit 1
}

for tool in xdotool import convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done
[ -n "${DISPLAY:-}" ] || fail "no X display"

# A 100 x 100 square at 1:1; hatching at 4 mm, 0 degrees, ends on the walls. The click in the
# middle of the paint box is near the square's middle, so the lines lie about 2 from the walls,
# not at a pixel's whim along them.
square='hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
lg0
ly0
lc2
0 0 100 0
100 0 100 100
100 100 0 100
0 100 0 0
'
settings='50
50
480
480
0
10
0
0
-1
0
4
0
1
0
1
0
0
'

# The window's id, once it is there.
window_id() {
  xdotool search --name "$caption" 2>/dev/null | head -n 1
}

# One run at a DPI in a prefix set to it; leaves the paint box's size in box_w and box_h and the
# hatch lines written, sorted, in $work/$dpi/lines.
run_at() {
  dpi=$1
  prefix=$2
  dir="$work/$dpi"
  rm -rf "$dir" && mkdir -p "$dir" || fail "cannot make $dir"
  cp "$exe" "$dir/VardoHatch.exe" || fail "cannot copy $exe"
  printf '%s' "$square" | sed 's/$/\r/' >"$dir/JWC_TEMP.TXT"
  printf '\357\273\277%s' "$settings" | sed 's/$/\r/' >"$dir/VardoHatch.dat"
  (cd "$dir" && WINEPREFIX=$prefix VARDO_WINE_DPI=$dpi /bin/sh "$wine_run" VardoHatch.exe) &
  program=$!
  window=
  for _ in $(seq 240); do
    window=$(window_id)
    [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || fail "VardoHatch.exe ended before its window appeared at $dpi DPI"
    sleep 0.5
  done
  [ -n "$window" ] || fail "no window at $dpi DPI"
  sleep 2
  # The paint box is where the frame of a full redraw is, the only cyan on the screen.
  import -window root "$dir/screen.png" || fail "no screenshot at $dpi DPI"
  box=$(convert "$dir/screen.png" -fill black +opaque '#00FFFF' -trim -format '%w %h %X %Y' info:)
  set -- $box
  box_w=$1 box_h=$2 box_x=${3#+} box_y=${4#+}
  [ "$box_w" -gt 100 ] && [ "$box_h" -gt 100 ] || fail "no paint box on the screen at $dpi DPI ($box)"
  # "モノクロ化": its caption, in the control column right of the paint box, at its design place.
  xdotool mousemove $((box_x + box_w + (5 + 40) * dpi / 96)) $((box_y + (58 + 8) * dpi / 96)) click 1
  sleep 1
  # The room: the middle of the paint box, where the fitted drawing's middle is.
  xdotool mousemove $((box_x + box_w / 2)) $((box_y + box_h / 2)) click 1
  sleep 1
  xdotool key alt+g
  sleep 2
  xdotool key alt+y
  for _ in $(seq 60); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.5
  done
  if kill -0 "$program" 2>/dev/null; then
    import -window root "$dir/stuck.png"
    kill "$program"
    fail "VardoHatch.exe did not write and close at $dpi DPI (see $dir/stuck.png)"
  fi
  wait "$program" || fail "VardoHatch.exe failed at $dpi DPI"
  # The lines the run added: every line record but the square's walls.
  tr -d '\r' <"$dir/JWC_TEMP.TXT" |
    awk 'NF == 4 && $1 ~ /^-?[0-9.]+([Ee][-+]?[0-9]+)?$/ && !(($1 == 0 || $1 == 100) && ($3 == 0 || $3 == 100) &&
         ($2 == 0 || $2 == 100) && ($4 == 0 || $4 == 100))' |
    sort -g -k2 >"$dir/lines"
  [ -s "$dir/lines" ] || fail "no hatch lines written at $dpi DPI"
}

first=
for run in "$@"; do
  dpi=${run%%=*}
  run_at "$dpi" "${run#*=}"
  echo "at $dpi DPI: paint box $box_w x $box_h, $(wc -l <"$work/$dpi/lines") hatch lines"
  if [ -z "$first" ]; then
    first=$dpi first_w=$box_w first_h=$box_h
    continue
  fi
  # The paint box has the screen's pixels: it scales with the DPI (within the few pixels by
  # which a frame the system does not scale leaves the client area short).
  for pair in "$first_w $box_w" "$first_h $box_h"; do
    set -- $pair
    awk -v a="$1" -v b="$2" -v d="$dpi" -v f="$first" \
      'BEGIN { e = b / (a * d / f) - 1; exit !(e <= 0.03 && e >= -0.03) }' ||
      fail "the paint box is $box_w x $box_h at $dpi DPI, $first_w x $first_h at $first DPI"
  done
  # The same lines: as many, each end within a pixel of the coarser screen (the square spans
  # most of the paint box's height, so a pixel is at most 100 / 200 drawing units there).
  paste "$work/$first/lines" "$work/$dpi/lines" |
    awk -v n1="$(wc -l <"$work/$first/lines")" -v n2="$(wc -l <"$work/$dpi/lines")" '
      function far(a, b) { return a - b > 0.5 || b - a > 0.5 }
      { if (NF != 8 || far($1, $5) || far($2, $6) || far($3, $7) || far($4, $8)) bad = bad "\n" $0 }
      END { if (n1 != n2 || bad != "") { print n1 " and " n2 " lines" bad; exit 1 } }' ||
    fail "the hatch at $dpi DPI differs from the one at $first DPI"
done
echo "the same hatch at every scaling"
