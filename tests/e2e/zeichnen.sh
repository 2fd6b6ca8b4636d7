#!/usr/bin/env bash
# Starts the real program on an X server of its own (run under xvfb-run),
# stopped: Ctrl+D turns the pen on, a drag through the server along a row
# of the playing field puts the pen's cell on both grids, as a shot shows,
# and Ctrl+Z through the server takes the stroke back.
set -euo pipefail
programm=$1 fensterfoto=$2 ausgabe=$3
mkdir -p "$ausgabe"
"$programm" --seed 7 2>"$ausgabe/zeichnen-stderr.txt" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
haupt=
for _ in $(seq 300); do # up to 30 s: a sanitizer build starts slowly
    haupt=$(xdotool search --onlyvisible --name '^Dazodizi$' 2>/dev/null | head -n 1 || true)
    [ -n "$haupt" ] && break
    kill -0 "$pid" || { echo "the program ended before showing its window" >&2; exit 1; }
    sleep 0.1
done
[ -n "$haupt" ] || { echo "no window named Dazodizi appeared" >&2; exit 1; }
# No window manager: the window is given the keyboard by hand.
xdotool windowfocus --sync "$haupt"
xdotool key --clearmodifiers alt+p
# Cell (column, row) of the playing field, counted from 0, in the window.
zelle() { echo $((2 + 10 * $1 + 5)) $((2 + 10 * $2 + 5)); }
# A click with the pen off selects the stroke's first cell, so that the
# focus and the current cell are the same in every shot.
xdotool mousemove --window "$haupt" $(zelle 5 3) click 1
# The shot before the stroke once the window stands still (the stop and
# the click have come through): unchanged over a second.
still=
for _ in $(seq 8); do
    if "$fensterfoto" --still "$haupt" "$ausgabe/zeichnen-vorher.png" "$ausgabe/zeichnen-still.png" 2>/dev/null; then
        still=ja
        break
    fi
done
[ -n "$still" ] || { echo "Alt+P did not stop the timer" >&2; exit 1; }
xdotool key --clearmodifiers ctrl+d
xdotool mousemove --window "$haupt" $(zelle 5 3) mousedown 1
xdotool mousemove --window "$haupt" $(zelle 20 3)
xdotool mousemove --window "$haupt" $(zelle 40 3) mouseup 1
# Each shot is taken once it shows what it looks for.
"$fensterfoto" --strich "$haupt" "$ausgabe/zeichnen-strich.png"
xdotool key --clearmodifiers ctrl+z
"$fensterfoto" --wie "$haupt" "$ausgabe/zeichnen-vorher.png" "$ausgabe/zeichnen-zurueck.png"
kill "$pid"
trap - EXIT
