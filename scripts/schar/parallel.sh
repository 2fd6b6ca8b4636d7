#!/bin/bash
# 40 batches of 250 runs (seeds 1 to 10,000) with GNU parallel on the hosts
# in HOSTS (parallel's --sshlogin list, ":" for this machine), each with the
# package installed: one batch at a time on each core, every summary fetched
# back with its metadata, joined in seed order. Run it in an empty folder; it
# stops at the first batch that fails, and shows what the batches say on
# standard error.
# Run again in the same folder, it finishes the study: the joblog names the
# batches that failed or never ran, and each goes on from its summary.
set -euo pipefail
batches=${BATCHES:-40} runs=${RUNS:-250} generations=${GENERATIONS:-5000}
seq 1 "$runs" $((batches * runs)) |
    parallel --halt now,fail=1 --joblog laeufe.log --resume-failed -S "${HOSTS:-host1,host2}" \
        --tf 'laeufe-{}.csv' --tf 'laeufe-{}.csv-metadata.json' \
        --return 'laeufe-{}.csv' --return 'laeufe-{}.csv-metadata.json' --cleanup \
        dazodizi-sim --seed {} --runs "$runs" --generations "$generations" --jobs 1 \
        --summary 'laeufe-{}.csv' --resume --quiet
dazodizi-sim --join laeufe-*.csv --summary laeufe.csv
