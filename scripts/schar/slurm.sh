#!/bin/bash
# 40 tasks of 250 runs (seeds 1 to 10,000) as a Slurm array job, each on the
# cores Slurm gives it; once every task has ended, the summaries joined in
# seed order. Run it in an empty folder that every node sees; it fails if a
# task fails, and each task's messages stay in its slurm-*.out. A task that
# is requeued (preempted, or by scontrol requeue) goes on from its summary;
# run again in the same folder, the script finishes what is missing.
set -euo pipefail
export RUNS=${RUNS:-250} GENERATIONS=${GENERATIONS:-5000}
sbatch --wait --requeue --open-mode=append --array=0-$((${TASKS:-40} - 1)) \
    --cpus-per-task="${CPUS:-8}" <<'TASK'
#!/bin/bash
dazodizi-sim --seed $((SLURM_ARRAY_TASK_ID * RUNS + 1)) --runs "$RUNS" --generations "$GENERATIONS" \
    --jobs "$SLURM_CPUS_PER_TASK" --summary "laeufe-$SLURM_ARRAY_TASK_ID.csv" --resume --quiet
TASK
dazodizi-sim --join laeufe-*.csv --summary laeufe.csv
