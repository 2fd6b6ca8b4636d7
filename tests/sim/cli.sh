#!/usr/bin/env bash
# The real binary: its answers on the command line, and Ctrl-C.
set -uo pipefail
sim=$1
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
fehler=0
scheitern() { echo "FAIL: $*"; fehler=1; }
# Waits up to $1 tenths of a second for the command in the rest.
warten_auf() {
    local zehntel=$1
    shift
    for _ in $(seq "$zehntel"); do "$@" && return 0; sleep 0.1; done
    return 1
}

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
# An ensemble interrupted stops its workers too and leaves nothing.
ensemble_starten() {
    "$sim" --seed 1 --runs 6 --jobs 2 --generations 100000000 --stats "$ordner/schar.csv" \
        --summary "$ordner/bilanz.csv" 2>"$ordner/err" &
    pid=$!
    for _ in $(seq 200); do
        [ "$(pgrep -c -P "$pid")" -eq 2 ] && break
        sleep 0.05
    done
    sleep 0.3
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
"$sim" --seed 1 --runs 400 --jobs 2 --generations 3000 --stats /dev/null \
    --summary "$ordner/rohr/bilanz" 2>"$ordner/err" &
pid=$!
for _ in $(seq 400); do
    [ "$(wc -l <"$ordner/rohr/bilanz.out")" -ge 4 ] && break
    sleep 0.05
done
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
# Long enough that no machine finishes it in the second before the signal.
schar=(--seed 1 --runs 40 --jobs 2 --generations 20000 --quiet)
for signal in TERM HUP; do
    weiter=()
    [ "$signal" = HUP ] && weiter=(--resume)
    vorher=$(cat "$ordner/fort/b.csv" 2>/dev/null)
    "$sim" "${schar[@]}" --summary "$ordner/fort/b.csv" "${weiter[@]}" 2>"$ordner/err" &
    pid=$!
    # Resumed, it first makes the last row again; the signal comes after.
    [ "$signal" = HUP ] && warten_auf 100 grep -q 'made again' "$ordner/err"
    sleep 1
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    erwartet=143
    [ "$signal" = HUP ] && erwartet=129
    [ "$status" -eq "$erwartet" ] || scheitern "SIG$signal ended the ensemble with $status"
    zeilen=$(($(wc -l <"$ordner/fort/b.csv") - 1))
    if grep -q "interrupted; no output was written" "$ordner/err"; then
        # On a slow machine the signal may come while the last row is checked.
        [ "$signal" = HUP ] && [ "$(cat "$ordner/fort/b.csv")" = "$vorher" ] ||
            scheitern "SIG$signal kept nothing: $(cat "$ordner/err")"
    else
        grep -q "interrupted; $ordner/fort/b.csv holds $zeilen of 40 runs; missing seeds " "$ordner/err" ||
            scheitern "SIG$signal, $zeilen rows: $(cat "$ordner/err")"
    fi
    [ "$(ls -A "$ordner/fort")" = b.csv ] || scheitern "SIG$signal left behind: $(ls -A "$ordner/fort")"
    [ -z "$(pgrep -P "$pid")" ] || scheitern "SIG$signal left workers running"
done
"$sim" "${schar[@]}" --summary "$ordner/fort/b.csv" --resume 2>"$ordner/err" || scheitern "--resume: $(cat "$ordner/err")"
"$sim" "${schar[@]}" --summary "$ordner/fort/ganz.csv" 2>/dev/null
cmp -s "$ordner/fort/b.csv" "$ordner/fort/ganz.csv" || scheitern "the resumed summary is not the ensemble's"
exit $fehler
