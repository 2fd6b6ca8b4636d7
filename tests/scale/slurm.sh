#!/usr/bin/env bash
# The README's Slurm recipe, scaled down, on a one-node cluster of its own:
# the joined summary equals one ensemble's over the same seeds, a task's
# missing file is named by the join, and a task requeued while it runs (it
# gets SIGTERM) goes on from the runs it kept.
set -uo pipefail
sim=$(realpath "$1")
rezept=$(realpath "$2")
if [ "$(id -u)" -ne 0 ]; then
    echo "the cluster's slurmd needs root"
    exit 77
fi
. "$(dirname "$0")/cluster.sh"
. "$(dirname "$0")/verbunden.sh"
ordner=$(mktemp -d)
trap 'cluster_stoppen; rm -rf "$ordner"' EXIT
trap 'exit 143' TERM INT
fehler=0
scheitern() { echo "FAIL: $*"; fehler=1; }
zeigen() { tail -n 20 "$ordner"/cluster/*.log; }

cluster_starten "$ordner/cluster" || { echo "FAIL: the cluster did not come up"; zeigen; exit 1; }
export PATH=$(dirname "$sim"):$PATH TASKS=4 RUNS=10 CPUS=1
mkdir "$ordner/gut" && cd "$ordner/gut" || exit 1
GENERATIONS=300 timeout 120 bash "$rezept" >/dev/null 2>"$ordner/err" ||
    { scheitern "the recipe failed: $(cat "$ordner/err" slurm-*.out)"; zeigen; }
verbunden_pruefen

rm -f laeufe-2.csv
dazodizi-sim --join laeufe-*.csv >/dev/null 2>"$ordner/err"
[ $? -eq 1 ] && grep -q 'missing seeds 21-30' "$ordner/err" || scheitern "a missing task: $(cat "$ordner/err")"

# Requeued while it runs, task 1 stops with the runs it has done kept, and
# its second start makes only the missing ones. Its first start makes two
# runs that end, then the task's own command goes on from them: it is
# requeued once that command has checked the last row and started its two
# workers, with eight long runs still to go.
mkdir "$ordner/neu" "$ordner/bin" && cd "$ordner/neu" || exit 1
cat >"$ordner/bin/dazodizi-sim" <<HUELLE
#!/bin/bash
if [ "\${SLURM_ARRAY_TASK_ID:-}" = 1 ] && mkdir "$ordner/einmal" 2>/dev/null; then
    zwei=() vorig=
    for a in "\$@"; do
        [ "\$vorig" = --runs ] && a=2
        zwei+=("\$a") vorig=\$a
    done
    "$sim" "\${zwei[@]}" || exit
    echo \$\$ >"$ordner/aufgabe1.pid"
fi
exec "$sim" "\$@"
HUELLE
chmod +x "$ordner/bin/dazodizi-sim"
PATH=$ordner/bin:$PATH CPUS=2 GENERATIONS=80000 timeout 200 bash "$rezept" >/dev/null 2>"$ordner/err" &
rezept_pid=$!
arbeitet() { [ -s "$ordner/aufgabe1.pid" ] && [ "$(pgrep -c -P "$(cat "$ordner/aufgabe1.pid")")" -eq 2 ]; }
warten_auf 1200 arbeitet || scheitern "task 1 did not start its workers"
aufgabe=$(squeue -h -t R -o %i | grep '_1$')
if [ -n "$aufgabe" ] && scontrol requeue "$aufgabe"; then
    # A requeued job waits a while before it may start again; not here.
    warten_auf 300 bash -c '[ "$(squeue -h -j "$0" -o %r)" = BeginTime ]' "$aufgabe"
    scontrol update JobId="$aufgabe" StartTime=now
else
    scheitern "task 1 could not be requeued while it ran"
fi
wait "$rezept_pid" || scheitern "the requeued recipe failed: $(cat "$ordner/err" slurm-*.out)"
dazodizi-sim --seed 1 --runs 40 --generations 80000 --jobs 4 --summary "$ordner/alle.csv" --quiet
cmp -s laeufe.csv "$ordner/alle.csv" || scheitern "the requeued recipe's summary is not the ensemble's"
aus=$(cat slurm-*_1.out)
gehalten=$(sed -n 's/.*interrupted; laeufe-1.csv holds \([0-9]*\) of 10 runs; missing seeds.*/\1/p' <<<"$aus")
[ -n "$gehalten" ] && [ "$gehalten" -gt 0 ] || scheitern "task 1 kept no runs: $aus"
grep -q "laeufe-1.csv holds $gehalten of 10 runs; the row of seed" <<<"$aus" ||
    scheitern "task 1 did not go on from its $gehalten runs: $aus"

mkdir "$ordner/schlecht" && cd "$ordner/schlecht" || exit 1
GENERATIONS=-3 timeout 120 bash "$rezept" >/dev/null 2>&1
[ $? -ne 0 ] || scheitern "failing tasks left the recipe with status 0"
[ ! -e laeufe.csv ] || scheitern "a failed recipe left a joined summary"
exit $fehler
