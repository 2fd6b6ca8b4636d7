#!/usr/bin/env bash
# The README's GNU parallel recipe, scaled down, on this machine (-S :, where
# every job's standard output is a file): the joined summary equals one
# ensemble's over the same seeds, a failing batch fails the recipe, and the
# recipe run again finishes only what failed or never ran.
set -uo pipefail
sim=$(realpath "$1")
rezept=$(realpath "$2")
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
export PATH=$(dirname "$sim"):$PATH HOSTS=: BATCHES=8 RUNS=5
fehler=0
scheitern() { echo "FAIL: $*"; fehler=1; }
. "$(dirname "$0")/verbunden.sh"

mkdir "$ordner/gut" && cd "$ordner/gut" || exit 1
GENERATIONS=300 bash "$rezept" 2>"$ordner/err" || scheitern "the recipe failed: $(cat "$ordner/err")"
verbunden_pruefen

# The batch from seed 11 stops the first time after two of its runs, as an
# interrupted one does (143). Run again, the recipe makes only what is
# missing: that batch goes on from its two runs, a batch done is not redone.
mkdir "$ordner/wieder" "$ordner/bin" && cd "$ordner/wieder" || exit 1
cat >"$ordner/bin/dazodizi-sim" <<HUELLE
#!/bin/bash
echo "\$*" >>"$ordner/aufrufe"
if [ "\$2" = 11 ] && [ ! -e "$ordner/einmal" ]; then
    touch "$ordner/einmal"
    "$sim" "\${@/#5/2}"
    # It stops once the joblog shows a batch that ended well, as the first
    # two, under way beside it, do; the stop halts the rest.
    for _ in \$(seq 3000); do
        awk -F'\t' 'NR > 1 && \$7 == 0 { gut = 1 } END { exit !gut }' "$ordner/wieder/laeufe.log" 2>/dev/null && break
        sleep 0.02
    done
    exit 143
fi
exec "$sim" "\$@"
HUELLE
chmod +x "$ordner/bin/dazodizi-sim"
PATH=$ordner/bin:$PATH GENERATIONS=300 bash "$rezept" 2>"$ordner/err"
[ $? -ne 0 ] || scheitern "a batch that stopped left the recipe with status 0"
[ "$(wc -l <laeufe-11.csv)" -eq 3 ] || scheitern "the stopped batch did not keep its two runs"
# The first seeds of the batches that ended well, by the joblog.
fertig=$(awk -F'\t' 'NR > 1 && $7 == 0 { split($9, w, " "); print w[3] }' laeufe.log)
[ -n "$fertig" ] || scheitern "no batch ended well the first time"
: >"$ordner/aufrufe"
PATH=$ordner/bin:$PATH GENERATIONS=300 bash "$rezept" 2>"$ordner/err" ||
    scheitern "the recipe run again failed: $(cat "$ordner/err")"
cmp -s laeufe.csv "$ordner/alle.csv" || scheitern "the finished summary is not the ensemble's"
for saat in $fertig; do
    ! grep -q -- "--seed $saat " "$ordner/aufrufe" || scheitern "the batch from seed $saat was made again"
done
grep -q "laeufe-11.csv holds 2 of 5 runs; the row of seed 12 is made again" "$ordner/err" ||
    scheitern "the stopped batch did not go on from its runs: $(cat "$ordner/err")"

mkdir "$ordner/schlecht" && cd "$ordner/schlecht" || exit 1
GENERATIONS=-3 bash "$rezept" 2>"$ordner/err"
[ $? -ne 0 ] || scheitern "a failing batch left the recipe with status 0"
grep -q -- "--generations: takes a whole number" "$ordner/err" || scheitern "the batch's error is not shown: $(cat "$ordner/err")"
[ ! -e laeufe.csv ] || scheitern "a failed recipe left a joined summary"
exit $fehler
