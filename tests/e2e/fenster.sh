#!/usr/bin/env bash
# Starts the real program on an X server of its own (run under xvfb-run),
# waits for its window, looks at it once it is painted and again once it
# has ticked, and closes it through its close
# box, as a window manager passes that on; the program then ends by itself.
set -euo pipefail
programm=$1 fensterfoto=$2 ausgabe=$3
mkdir -p "$ausgabe"
"$programm" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
id=
for _ in $(seq 300); do # up to 30 s: a sanitizer build starts slowly on a busy machine
    id=$(xwininfo -name Dazodizi 2>/dev/null | awk '/Window id:/ {print $4}') || true
    [ -n "$id" ] && break
    kill -0 "$pid" || { echo "the program ended before showing its window" >&2; exit 1; }
    sleep 0.1
done
[ -n "$id" ] || { echo "no window named Dazodizi appeared" >&2; exit 1; }
xwininfo -id "$id" | grep -E 'Absolute upper-left|Width|Height'
"$fensterfoto" "$id" "$ausgabe/erstes.png" "$ausgabe/zweites.png"
"$fensterfoto" --schliessen "$id"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program went on after its window was closed" >&2
    exit 1
fi
trap - EXIT
wait "$pid" || { echo "the program ended with status $? after its window was closed" >&2; exit 1; }
echo "the program ended when its window was closed"
