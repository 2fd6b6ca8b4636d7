#!/usr/bin/env bash
# Starts the real program on an X server of its own (run under xvfb-run):
# Ctrl+G opens the Verlauf window, whose chart grows between two shots (the
# pointer over column 11, row 6 of the playing field, so that the window's
# line shows that cell, for the README's picture); at
# the fastest pace Alt+P still reaches the Stopp button, and the windows
# stand still; the main window's close box ends the program with both open.
set -euo pipefail
programm=$1 fensterfoto=$2 ausgabe=$3
mkdir -p "$ausgabe"
"$programm" --seed 7 2>"$ausgabe/verlauf-stderr.txt" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
fenster() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
warten() { # up to 30 s: a sanitizer build starts slowly on a busy machine
    local id=
    for _ in $(seq 300); do
        id=$(fenster "$1")
        [ -n "$id" ] && break
        kill -0 "$pid" || { echo "the program ended before showing $1" >&2; exit 1; }
        sleep 0.1
    done
    [ -n "$id" ] || { echo "no window named $1 appeared" >&2; exit 1; }
    echo "$id"
}
haupt=$(warten Dazodizi)
# No window manager: the window is given the keyboard by hand.
xdotool windowfocus --sync "$haupt"
xdotool key --clearmodifiers ctrl+g
verlauf=$(warten 'Dazodizi – Verlauf')
xdotool mousemove --window "$haupt" 105 55
# Shot once painted and once the course has grown.
"$fensterfoto" --verlauf "$verlauf" "$ausgabe/verlauf-erstes.png" "$ausgabe/verlauf-zweites.png"
xdotool windowfocus --sync "$haupt"
for _ in $(seq 11); do xdotool key --clearmodifiers ctrl+plus; done # one more than the range
# X hands the keys over in order, so Alt+P comes at the fastest pace; it is
# sent once the Verlauf window has been seen moving on after the presses.
"$fensterfoto" --verlauf "$verlauf" "$ausgabe/schnell-erstes.png" "$ausgabe/schnell-zweites.png"
xdotool key --clearmodifiers alt+p
# The Verlauf window lies over the main window on this screen, and shows the
# generation: it stands still once the timer has stopped and the chart of
# the last generation, painted beside the event loop, has come.
still=
for _ in $(seq 8); do
    if "$fensterfoto" --still "$verlauf" "$ausgabe/gestoppt-erstes.png" \
        "$ausgabe/gestoppt-zweites.png" 2>/dev/null; then
        still=ja
        break
    fi
done
[ -n "$still" ] || { echo "Alt+P did not stop the timer at the fastest pace" >&2; exit 1; }
"$fensterfoto" --schliessen "$haupt"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program runs on after its main window's close box" >&2
    exit 1
fi
wait "$pid" || {
    echo "the program ended with status $?, saying:" >&2
    cat "$ausgabe/verlauf-stderr.txt" >&2
    exit 1
}
trap - EXIT
echo "the close box ended the program"
