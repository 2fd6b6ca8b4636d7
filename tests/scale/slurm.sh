#!/usr/bin/env bash
# The README's Slurm recipe, scaled down, on a one-node cluster of its own:
# the joined summary equals one ensemble's over the same seeds, and a task's
# missing file is named by the join.
set -uo pipefail
sim=$(realpath "$1")
rezept=$(realpath "$2")
if [ "$(id -u)" -ne 0 ]; then
    echo "the cluster's slurmd needs root"
    exit 77
fi
. "$(dirname "$0")/cluster.sh"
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
dazodizi-sim --seed 1 --runs 40 --generations 300 --summary "$ordner/alle.csv" --quiet
cmp -s laeufe.csv "$ordner/alle.csv" || scheitern "the joined summary is not the ensemble's"

rm -f laeufe-2.csv
dazodizi-sim --join laeufe-*.csv >/dev/null 2>"$ordner/err"
[ $? -eq 1 ] && grep -q 'missing seeds 21-30' "$ordner/err" || scheitern "a missing task: $(cat "$ordner/err")"

mkdir "$ordner/schlecht" && cd "$ordner/schlecht" || exit 1
GENERATIONS=-3 timeout 120 bash "$rezept" >/dev/null 2>&1
[ $? -ne 0 ] || scheitern "failing tasks left the recipe with status 0"
[ ! -e laeufe.csv ] || scheitern "a failed recipe left a joined summary"
exit $fehler
