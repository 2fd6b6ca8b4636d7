#!/usr/bin/env bash
# What either recipe gives once it is done, in the folder it ran in (source
# it; it takes the caller's scheitern and $ordner): laeufe.csv, the join of
# the batches, equals one ensemble's summary of 40 runs of 300 generations,
# and every batch's metadata came back beside its summary, the joined
# summary with its own.
verbunden_pruefen() {
    dazodizi-sim --seed 1 --runs 40 --generations 300 --summary "$ordner/alle.csv" --quiet
    cmp -s laeufe.csv "$ordner/alle.csv" || scheitern "the joined summary is not the ensemble's"
    local datei
    for datei in laeufe-*.csv laeufe.csv; do
        grep -q '"@context": "http://www.w3.org/ns/csvw"' "$datei-metadata.json" ||
            scheitern "$datei came back without its metadata"
    done
    grep -q '"seeds": {"first": 1, "count": 40}' laeufe.csv-metadata.json ||
        scheitern "the joined metadata: $(cat laeufe.csv-metadata.json)"
}
