#!/usr/bin/python3
"""The Python module against the runner, in one session, run by hand:

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python_gegen_laeufer.py build/release

A run of 100,000 generations into a DataFrame against the runner writing the
same counts to a file; an ensemble of 200 runs of 2,000 generations against
the runner's, and their courses against the runner's --stats; the ensemble
of 500 runs of 2,000 generations on a Dask LocalCluster of two workers
against jobs=2 here (the batching's cost; 2,000 runs take minutes on a
shared machine, so a quarter of them); World.step() a generation at a time against BM_Generation, and
World.step(n), which keeps the world in the planes, against
BM_GenerationInEbenen. Each figure is the best of a few rounds, taken in
turns, so that both sides see the same machine; World.step and the benchmark
by processor time."""
import json
import os
import subprocess
import sys
import tempfile
import time

import dazodizi
from distributed import Client, LocalCluster

BAU = sys.argv[1] if len(sys.argv) > 1 else "build/release"
SIM = os.path.join(BAU, "sim", "dazodizi-sim")
BENCH = os.path.join(BAU, "bench", "bench_model")
RUNDEN = 5


def dauer(aufgabe, uhr=time.perf_counter):
    beginn = uhr()
    aufgabe()
    return uhr() - beginn


def rechenzeit(aufgabe):
    """The processor time of this process: on a shared machine the steps and
    the benchmark are compared by it, as neither waits for anything."""
    return dauer(aufgabe, time.process_time)


def laeufer(*args):
    subprocess.run([SIM, "--quiet", *map(str, args)], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def vergleich(name, python, runner, grenze=None):
    p, r = [], []
    for _ in range(RUNDEN):
        p.append(dauer(python))
        r.append(dauer(runner))
    verhaeltnis = min(p) / min(r)
    ziel = f" (at most {grenze})" if grenze else ""
    print(f"{name}: Python {min(p):.3f} s, runner {min(r):.3f} s, ratio {verhaeltnis:.3f}{ziel}")


def main():
    with tempfile.TemporaryDirectory() as ordner:
        zaehlungen = os.path.join(ordner, "lauf.csv")
        vergleich("run(seed=1, generations=100000)",
                  lambda: dazodizi.run(seed=1, generations=100000),
                  lambda: laeufer("--seed", 1, "--generations", 100000, "--stats", zaehlungen), 1.15)
        bilanz = os.path.join(ordner, "laeufe.csv")
        vergleich("ensemble(1, 200, generations=2000)",
                  lambda: dazodizi.ensemble(1, 200, generations=2000),
                  lambda: laeufer("--seed", 1, "--runs", 200, "--generations", 2000, "--summary", bilanz),
                  1.05)
        vergleich("courses(1, 200, generations=2000)",
                  lambda: dazodizi.courses(1, 200, generations=2000),
                  lambda: laeufer("--seed", 1, "--runs", 200, "--generations", 2000, "--stats", zaehlungen,
                                  "--summary", bilanz), 1.2)

    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as client:
        vergleich("ensemble(1, 500, generations=2000, client=2 workers) against jobs=2",
                  lambda: dazodizi.ensemble(1, 500, generations=2000, client=client),
                  lambda: dazodizi.ensemble(1, 500, generations=2000, jobs=2), 1.3)

    # The benchmark's world: seed 1 after 100 generations.
    welt = dazodizi.World.random(1)
    welt.step(100)
    SCHRITTE = 20000
    einzeln = min(rechenzeit(lambda: [welt.step() for _ in range(SCHRITTE)])
                  for _ in range(RUNDEN)) / SCHRITTE
    am_stueck = min(rechenzeit(lambda: welt.step(SCHRITTE)) for _ in range(RUNDEN)) / SCHRITTE
    ergebnis = subprocess.run([BENCH, "--benchmark_filter=^BM_Generation(InEbenen)?$",
                               "--benchmark_format=json", "--benchmark_repetitions=5",
                               "--benchmark_report_aggregates_only=true"],
                              check=True, capture_output=True, text=True).stdout
    bm = {}
    for b in json.loads(ergebnis)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            bm[b["run_name"]] = b["cpu_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[b["time_unit"]]
    sweep, ebenen = bm["BM_Generation"], bm["BM_GenerationInEbenen"]
    print(f"World.step() per generation: {einzeln * 1e6:.2f} us a call, {am_stueck * 1e6:.2f} us "
          f"within step({SCHRITTE}); BM_Generation {sweep * 1e6:.2f} us, ratio "
          f"{einzeln / sweep:.2f} a call")
    print(f"World.step({SCHRITTE}) in the planes: {am_stueck * 1e6:.2f} us a generation; "
          f"BM_GenerationInEbenen {ebenen * 1e6:.2f} us; ratio {am_stueck / ebenen:.2f} (at most 1.25)")


# Dask's workers start as new interpreters, which import this file again.
if __name__ == "__main__":
    main()
