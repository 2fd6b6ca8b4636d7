#!/usr/bin/env bash
# A one-node Slurm cluster of its own on this machine, every file in one
# temporary folder: munged with its own key and socket, slurmctld and slurmd
# on free ports on 127.0.0.1. Source it: cluster_starten brings it up and
# sets SLURM_CONF; cluster_stoppen stops every daemon it started, by its pid.
# Needs root, as slurmd starts the jobs as their users.

cluster_stoppen() {
    local datei pid
    for datei in "${cluster_pids[@]}"; do
        pid=$(cat "$datei" 2>/dev/null) || continue
        kill "$pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null
    done
    cluster_pids=()
}

freier_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 40000))
        [ -z "$(ss -Htan "sport = :$port")" ] && { echo "$port"; return; }
    done
}

# Waits up to $2 tenths of a second for the command in the rest.
warten_auf() {
    local zehntel=$1
    shift
    for _ in $(seq "$zehntel"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

cluster_starten() { # folder
    local d=$1
    cluster_pids=("$d/munged.pid" "$d/slurmctld.pid" "$d/slurmd.pid")
    mkdir -p "$d/munge" "$d/ctld" "$d/spool" && chmod 700 "$d" "$d/munge" || return 1
    dd if=/dev/urandom of="$d/munge/munge.key" bs=1024 count=1 status=none && chmod 400 "$d/munge/munge.key"
    munged --force --socket="$d/munge/munge.sock" --key-file="$d/munge/munge.key" \
        --pid-file="$d/munged.pid" --log-file="$d/munged.log" --seed-file="$d/munge/munged.seed" || return 1
    warten_auf 50 test -S "$d/munge/munge.sock" || return 1

    local knoten ctld slurmd
    knoten=$(hostname -s)
    ctld=$(freier_port)
    slurmd=$(freier_port)
    cat >"$d/slurm.conf" <<KONF
ClusterName=dazodizi
SlurmctldHost=$knoten(127.0.0.1)
SlurmctldPort=$ctld
SlurmdPort=$slurmd
AuthType=auth/munge
AuthInfo=socket=$d/munge/munge.sock
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$d/ctld
SlurmdSpoolDir=$d/spool
SlurmctldPidFile=$d/slurmctld.pid
SlurmdPidFile=$d/slurmd.pid
SlurmctldLogFile=$d/slurmctld.log
SlurmdLogFile=$d/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
MpiDefault=none
ReturnToService=2
SlurmdParameters=config_overrides
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
NodeName=$knoten NodeAddr=127.0.0.1 CPUs=2 RealMemory=1000 State=UNKNOWN
PartitionName=probe Nodes=$knoten Default=YES MaxTime=INFINITE State=UP
KONF
    export SLURM_CONF=$d/slurm.conf
    slurmctld -i || return 1
    slurmd || return 1
    warten_auf 300 bash -c '[ "$(sinfo -h -o %t)" = idle ]'
}
