#!/usr/bin/env bash
# The real binary: its answers on the command line, and Ctrl-C.
set -uo pipefail
sim=$1
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
fehler=0
scheitern() { echo "FAIL: $*"; fehler=1; }
# Waits until the command in the rest succeeds, looking every 20 ms, for at
# most a minute (a slow machine under load is there long before); false if
# it never does.
warten_auf() {
    for _ in $(seq 3000); do "$@" && return 0; sleep 0.02; done
    return 1
}
# A file beside the target named $1 ("lang.csv") holds something: the run
# writes into it, so it is under way.
beiseite_beschrieben() {
    local datei
    for datei in "$ordner"/."$1".*; do [ -s "$datei" ] && return 0; done
    return 1
}
arbeiter_zahl() { [ "$(pgrep -c -P "$pid")" -eq "$1" ]; }

# Through a file: grep -q leaves a pipe once it has its line, before the
# help, longer than a pipe's write, has all gone down it.
"$sim" --help >"$ordner/out" && grep -q -- '--plot FILE.png' "$ordner/out" || scheitern "--help"
"$sim" --version | grep -q '^dazodizi-sim ' || scheitern "--version"
"$sim" --bogus 2>"$ordner/err"; [ $? -eq 2 ] && grep -q 'not expected: --bogus' "$ordner/err" || scheitern "--bogus"
"$sim" --seed 3 --generations 2 --quiet 2>"$ordner/err" >"$ordner/out" || scheitern "a short run"
[ "$(wc -l <"$ordner/out")" -eq 4 ] || scheitern "three rows and a header on standard output"
grep -qx 'dazodizi-sim: seed 3' "$ordner/err" || scheitern "the seed on standard error"

# Interrupted, a long run stops and leaves no file, not even a temporary one.
"$sim" --seed 1 --generations 100000000 --stats "$ordner/lang.csv" --dump "$ordner/lang.dump" 2>"$ordner/err" &
pid=$!
# The counts in its temporary file show that it runs, with Ctrl-C in its
# hands; no machine ends these generations by itself.
warten_auf beiseite_beschrieben lang.csv || scheitern "the long run wrote no counts"
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 130 ] || scheitern "interrupted run ended with $status"
grep -q 'interrupted' "$ordner/err" || scheitern "no word of the interruption"
[ -z "$(ls -A "$ordner" | grep -v -e '^err$' -e '^out$')" ] || scheitern "left behind: $(ls -A "$ordner")"
# An ensemble interrupted stops its workers too and leaves nothing.
ensemble_starten() {
    "$sim" --seed 1 --runs 6 --jobs 2 --generations 100000000 --stats "$ordner/schar.csv" \
        --summary "$ordner/bilanz.csv" 2>"$ordner/err" &
    pid=$!
    # Both workers there and the counts of the first run coming in: the runs
    # are under way, and none of them ends by itself.
    warten_auf arbeiter_zahl 2 || scheitern "the ensemble started no two workers"
    warten_auf beiseite_beschrieben schar.csv || scheitern "the ensemble wrote no counts"
    arbeiter=$(pgrep -P "$pid" | head -1)
}
nichts_uebrig() {
    [ -z "$(ls -A "$ordner" | grep -v -e '^err$' -e '^out$')" ] || scheitern "$1 left behind: $(ls -A "$ordner")"
    [ -z "$(pgrep -P "$pid")" ] || scheitern "$1 left workers running"
}
ensemble_starten
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 130 ] || scheitern "interrupted ensemble ended with $status"
grep -q 'interrupted' "$ordner/err" || scheitern "no word of the ensemble's interruption"
nichts_uebrig "an interrupted ensemble"

# A worker killed mid-run fails the whole run, naming the seed it was on.
ensemble_starten
kill -KILL "$arbeiter"
wait "$pid"
status=$?
[ "$status" -eq 1 ] || scheitern "a killed worker ended the ensemble with $status"
grep -Eq 'the run with seed [12] failed: its worker was killed by signal 9' "$ordner/err" ||
    scheitern "the killed worker: $(cat "$ordner/err")"
nichts_uebrig "a killed worker"

# A worker killed while the summary goes down a pipe: what the pipe got
# stays there, and the message says how much that is.
mkdir "$ordner/rohr" && mkfifo "$ordner/rohr/bilanz"
cat "$ordner/rohr/bilanz" >"$ordner/rohr/bilanz.out" &
leser=$!
# More runs than any machine makes before the kill, which comes once rows
# have come through.
"$sim" --seed 1 --runs 1000000 --jobs 2 --generations 3000 --stats /dev/null \
    --summary "$ordner/rohr/bilanz" 2>"$ordner/err" &
pid=$!
zeilen_gekommen() { [ "$(wc -l <"$ordner/rohr/bilanz.out")" -ge 4 ]; }
warten_auf zeilen_gekommen || scheitern "no rows came down the pipe"
kill -KILL "$(pgrep -P "$pid" | head -1)"
wait "$pid"
status=$?
wait "$leser"
zeilen=$(($(wc -l <"$ordner/rohr/bilanz.out") - 1))
[ "$status" -eq 1 ] || scheitern "a killed worker ended the ensemble on a pipe with $status"
grep -q "failed: its worker was killed by signal 9 (Killed); $ordner/rohr/bilanz holds $zeilen rows of the summary and is incomplete; no other output was written" "$ordner/err" ||
    scheitern "the killed worker on a pipe, $zeilen rows: $(cat "$ordner/err")"
[ "$zeilen" -ge 3 ] || scheitern "the pipe got only $zeilen rows"

# SIGTERM (a scheduler's time limit) and SIGHUP (a closed session) interrupt
# an ensemble as Ctrl-C does, each with 128 + the signal; the summary keeps
# the runs that ended, and --resume completes it to the ensemble's own.
mkdir "$ordner/fort" || exit 1
schar=(--seed 1 --runs 40 --jobs 2 --generations 20000 --quiet)
# The counts, in seed order, show when a run has ended: those of seed 2 come
# once seed 1 has its row. SIGTERM comes then, SIGHUP once the resumed
# ensemble has checked the last row and started its workers; either way
# dozens of runs are still to go, so no machine ends the ensemble first.
seed2_gezaehlt() { grep -q '^2,' "$ordner/zaehlung"; }
for signal in TERM HUP; do
    if [ "$signal" = TERM ]; then
        "$sim" "${schar[@]}" --summary "$ordner/fort/b.csv" --stats - >"$ordner/zaehlung" 2>"$ordner/err" &
        pid=$!
        warten_auf seed2_gezaehlt || scheitern "SIGTERM: the first run did not end"
    else
        "$sim" "${schar[@]}" --summary "$ordner/fort/b.csv" --resume 2>"$ordner/err" &
        pid=$!
        warten_auf arbeiter_zahl 2 || scheitern "SIGHUP: the resumed ensemble started no workers"
    fi
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    erwartet=143
    [ "$signal" = HUP ] && erwartet=129
    [ "$status" -eq "$erwartet" ] || scheitern "SIG$signal ended the ensemble with $status"
    zeilen=$(($(wc -l <"$ordner/fort/b.csv") - 1))
    [ "$zeilen" -ge 1 ] || scheitern "SIG$signal kept no row"
    grep -q "interrupted; $ordner/fort/b.csv holds $zeilen of 40 runs; missing seeds " "$ordner/err" ||
        scheitern "SIG$signal, $zeilen rows: $(cat "$ordner/err")"
    [ "$(ls -A "$ordner/fort" | tr '\n' ' ')" = "b.csv b.csv-metadata.json " ] ||
        scheitern "SIG$signal left behind: $(ls -A "$ordner/fort")"
    [ -z "$(pgrep -P "$pid")" ] || scheitern "SIG$signal left workers running"
done
"$sim" "${schar[@]}" --summary "$ordner/fort/b.csv" --resume 2>"$ordner/err" || scheitern "--resume: $(cat "$ordner/err")"
"$sim" "${schar[@]}" --summary "$ordner/fort/ganz.csv" 2>/dev/null
cmp -s "$ordner/fort/b.csv" "$ordner/fort/ganz.csv" || scheitern "the resumed summary is not the ensemble's"
exit $fehler
