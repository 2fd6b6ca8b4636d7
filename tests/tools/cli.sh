#!/usr/bin/env bash
# The real binary: its answers on the command line, and Ctrl-C.
set -uo pipefail
sim=$1
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
fehler=0
scheitern() { echo "FAIL: $*"; fehler=1; }

"$sim" --help | grep -q -- '--plot FILE.png' || scheitern "--help"
"$sim" --version | grep -q '^dazodizi-sim ' || scheitern "--version"
"$sim" --bogus 2>"$ordner/err"; [ $? -eq 2 ] && grep -q 'not expected: --bogus' "$ordner/err" || scheitern "--bogus"
"$sim" --seed 3 --generations 2 --quiet 2>"$ordner/err" >"$ordner/out" || scheitern "a short run"
[ "$(wc -l <"$ordner/out")" -eq 4 ] || scheitern "three rows and a header on standard output"
grep -qx 'dazodizi-sim: seed 3' "$ordner/err" || scheitern "the seed on standard error"

# Interrupted, a long run stops and leaves no file, not even a temporary one.
"$sim" --seed 1 --generations 100000000 --stats "$ordner/lang.csv" --dump "$ordner/lang.dump" 2>"$ordner/err" &
pid=$!
# Its temporary outputs exist once it runs, with Ctrl-C in its hands.
for _ in $(seq 200); do
    ls -A "$ordner" | grep -q '^\.lang\.csv\.' && break
    sleep 0.05
done
sleep 0.2
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 130 ] || scheitern "interrupted run ended with $status"
grep -q 'interrupted' "$ordner/err" || scheitern "no word of the interruption"
[ -z "$(ls -A "$ordner" | grep -v -e '^err$' -e '^out$')" ] || scheitern "left behind: $(ls -A "$ordner")"
exit $fehler
