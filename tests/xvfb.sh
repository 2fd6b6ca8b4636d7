#!/usr/bin/env bash
# Runs a command on an X server of its own. "xvfb-run -a" takes the first
# display from its start number that has no lock file, and every xvfb-run
# starts at 99 unless told; two that look at the same moment take the same
# display, and one of them can be left without a server it can reach. A start
# number of our own, drawn anew each time, keeps such meetings rare; within
# one test run the tests hold the lock xvfb and take their servers in turn.
set -euo pipefail
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1600x900x24" "$@"
