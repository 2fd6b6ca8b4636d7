#!/usr/bin/env bash
# Runs a command on an X server of its own. "xvfb-run -a" takes the first
# display from its start number that has no lock file, and every xvfb-run
# starts at 99 unless told; two that look at the same moment take the same
# display, and one of them can be left without a server it can reach. A start
# number of our own, drawn anew each time, keeps such meetings rare; within
# one test run the tests hold the lock xvfb and take their servers in turn.
# The server keeps running when its last client leaves (-noreset): a test
# that polls with xwininfo while a slow program starts would otherwise leave
# the server resetting just as the program connects, and the program finds
# no display (15 of 300 connections failed that way in a loop of two
# clients; none with -noreset). What the server said is shown only when the
# command fails.
set -uo pipefail
bericht=$(mktemp)
trap 'rm -f "$bericht"' EXIT
xvfb-run -a -n $((100 + RANDOM % 800)) -e "$bericht" -s "-screen 0 1600x900x24 -noreset" "$@"
status=$?
if [ "$status" -ne 0 ] && [ -s "$bericht" ]; then
    echo "the X server said:" >&2
    cat "$bericht" >&2
fi
exit "$status"
