"""Ensembles on a Dask cluster: the seeds in batches, each batch the
runner's own ensemble in a worker, the batches' rows joined in seed order
and checked as the runner's join checks summaries."""
import itertools
import uuid

import numpy as np
import pandas as pd

from . import _dazodizi

# The work of one task, in generations times runs: a batch of a few seconds
# at most, so that a lost worker costs little and the cluster stays busy.
GENERATIONEN_JE_AUFGABE = 200_000


def stapel(funktion, seed, runs, generations, until, load, jobs, params=None):
    """One batch on a worker: the runner's ensemble of `runs` runs from
    `seed`, on `jobs` of the runner's worker processes (one run at a time
    when None, as Dask gives each task a thread of its own). A failure
    names the batch's seeds."""
    try:
        return getattr(_dazodizi, funktion)(seed, runs, generations, until, load, jobs or 1, False,
                                            None, *(() if params is None else (params,)))
    except Exception as fehler:
        raise RuntimeError(f"the batch of seeds {seed} to {seed + runs - 1} failed on its "
                           f"worker: {type(fehler).__name__}: {fehler}") from fehler


def client_pruefen(client):
    try:
        from distributed import Client
    except ImportError:  # then nothing can be a client
        Client = ()
    if not isinstance(client, Client):
        raise TypeError(f"client: takes a distributed.Client, not {type(client).__name__}")


def schar(funktion, client, seed, runs, generations, until, load, jobs, progress, params=None,
          sweep=None):
    """The ensemble or the courses of `funktion` ("ensemble", "courses") on
    the cluster of `client`, equal to the same call here. A sweep goes out
    point by point, each point with the same seeds, in the order of the
    grid (the last parameter varying fastest)."""
    client_pruefen(client)
    if sweep is not None:
        *_, herkunft = _dazodizi._pruefen(funktion, seed, runs, generations, until, load, jobs,
                                          params, sweep)
        namen = list(sweep)
        teile = [schar(funktion, client, seed, runs, generations, until, load, jobs, progress,
                       {**(params or {}), **dict(zip(namen, punkt))})
                 for punkt in itertools.product(*(sweep[n] for n in namen))]
        df = pd.concat(teile, ignore_index=True)
        df.attrs = dict(teile[0].attrs)
        if "metadata" in df.attrs:
            df.attrs["metadata"] = punkte_verbinden(teile, herkunft)
        return df
    erste, laeufe, generationen, _ = _dazodizi._pruefen(funktion, seed, runs, generations, until,
                                                        load, jobs, params)
    je = max(1, GENERATIONEN_JE_AUFGABE // (generationen + 1))
    anfaenge = list(range(erste, erste + laeufe, je))
    zahlen = [min(je, erste + laeufe - a) for a in anfaenge]
    # Keys of this call alone: Dask keeps a result by its key.
    aufruf = uuid.uuid4().hex
    n = len(anfaenge)
    futures = client.map(stapel, [funktion] * n, anfaenge, zahlen, [generationen] * n, [until] * n,
                         [load] * n, [jobs] * n, [params] * n,
                         key=[f"dazodizi-{funktion}-{aufruf}-{a}" for a in anfaenge])
    try:
        if progress:
            from distributed import as_completed

            from . import _fortschritt
            anzahl = dict(zip(futures, zahlen))
            with _fortschritt.Balken() as balken:
                fertig = 0
                for future in as_completed(futures):
                    fertig += anzahl[future]
                    balken.melden(fertig, fertig * generationen, laeufe, generationen)
        teile = client.gather(futures)
    finally:
        client.cancel(futures)
    return verbinden(funktion, teile, erste, laeufe)


def verbinden(funktion, teile, erste, laeufe):
    """The batches' tables in seed order as one, their seeds checked."""
    saaten = []
    for teil in teile:
        s = teil["seed"].to_numpy(np.uint64)
        if funktion == "courses":
            s = s[np.r_[True, s[1:] != s[:-1]]] if len(s) else s
        saaten.append(s)
    _dazodizi._saaten_pruefen(np.ascontiguousarray(np.concatenate(saaten), np.uint64), erste, laeufe)
    df = pd.concat(teile, ignore_index=True)
    df.attrs = {"seed": erste}
    if all("metadata" in teil.attrs for teil in teile):
        df.attrs["metadata"] = herkunft_verbinden(teile, erste, laeufe)
    return df


def punkte_verbinden(teile, herkunft):
    """The record of a sweep from its points', each of which names its own
    point as parameters: the whole call's, `herkunft`, once the points agree
    in everything else."""
    def vergleichbar(record):
        lauf = {k: v for k, v in record["dazodizi:run"].items() if k not in ("parameters", "sweep")}
        return lauf, record["tableSchema"]
    for teil in teile:
        if vergleichbar(teil.attrs["metadata"]) != vergleichbar(herkunft):
            raise RuntimeError("a point's record differs from the sweep's in the options that "
                               f"change results: {vergleichbar(teil.attrs['metadata'])} and "
                               f"{vergleichbar(herkunft)}")
    return dict(herkunft,
                **{"dc:created": max(t.attrs["metadata"].get("dc:created", "") for t in teile)})


def herkunft_verbinden(teile, erste, laeufe):
    """The batches' records as one, as the runner joins summaries: the same
    in everything but their seeds and the time each was made."""
    def vergleichbar(teil):
        lauf = dict(teil.attrs["metadata"]["dazodizi:run"])
        lauf.pop("seeds", None)
        return lauf
    erster = teile[0].attrs["metadata"]
    for teil in teile[1:]:
        if vergleichbar(teil) != vergleichbar(teile[0]):
            raise RuntimeError("the batches' records differ in the options that change results: "
                               f"{vergleichbar(teil)} and {vergleichbar(teile[0])}")
    herkunft = dict(erster)
    herkunft["dc:created"] = max(teil.attrs["metadata"].get("dc:created", "") for teil in teile)
    herkunft["dazodizi:run"] = dict(erster["dazodizi:run"], seeds={"first": erste, "count": laeufe})
    return herkunft
