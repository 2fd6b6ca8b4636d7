#!/usr/bin/env bash
# The README's GNU parallel recipe, scaled down, on this machine (-S :, where
# every job's standard output is a file): the joined summary equals one
# ensemble's over the same seeds, and a failing batch fails the recipe.
set -uo pipefail
sim=$(realpath "$1")
rezept=$(realpath "$2")
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
export PATH=$(dirname "$sim"):$PATH HOSTS=: BATCHES=8 RUNS=5
fehler=0
scheitern() { echo "FAIL: $*"; fehler=1; }

mkdir "$ordner/gut" && cd "$ordner/gut" || exit 1
GENERATIONS=300 bash "$rezept" 2>"$ordner/err" || scheitern "the recipe failed: $(cat "$ordner/err")"
dazodizi-sim --seed 1 --runs 40 --generations 300 --summary "$ordner/alle.csv" --quiet
cmp -s laeufe.csv "$ordner/alle.csv" || scheitern "the joined summary is not the ensemble's"

mkdir "$ordner/schlecht" && cd "$ordner/schlecht" || exit 1
GENERATIONS=-3 bash "$rezept" 2>"$ordner/err"
[ $? -ne 0 ] || scheitern "a failing batch left the recipe with status 0"
grep -q -- "--generations: takes a whole number" "$ordner/err" || scheitern "the batch's error is not shown: $(cat "$ordner/err")"
[ ! -e laeufe.csv ] || scheitern "a failed recipe left a joined summary"
exit $fehler
