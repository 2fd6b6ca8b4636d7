"""Ensembles on a Dask cluster (LocalCluster on 127.0.0.1): equal to the
same call here for any cluster size and batching, also when a worker is
lost in the middle; bad clients, failing batches and broken joins refused."""
import os
import signal
import threading
import time

import numpy as np
import pandas as pd
import pytest
from distributed import Client, LocalCluster

import dazodizi
from dazodizi import _dask
from conftest import datensatz_neben, ohne_zeit, sim, vergleichbar


@pytest.fixture(scope="module", params=[1, 3], ids=["1 worker", "3 workers"])
def client(request):
    with LocalCluster(n_workers=request.param, threads_per_worker=1, processes=True,
                      host="127.0.0.1", dashboard_address=None) as cluster, Client(cluster) as c:
        yield c


FAELLE = [
    # function, arguments, generations x runs a task
    (dazodizi.ensemble, dict(seed=1, runs=30, generations=200), 1000),  # 5 runs a batch
    (dazodizi.ensemble, dict(seed=7, runs=11, generations=300, until="single-culture"), 700),  # 2 a batch, one left
    (dazodizi.ensemble, dict(seed=5, runs=4, generations=50), 10**6),  # one batch
    (dazodizi.ensemble, dict(seed=9, runs=12, generations=100, jobs=3), 505),  # the runner's workers in each
    (dazodizi.courses, dict(seed=3, runs=9, generations=100, until="cultures<=5"), 250),
    (dazodizi.courses, dict(seed=2, runs=5, generations=30, until="empty", load="KLEINE_WELT"), 80),
    (dazodizi.ensemble, dict(seed=3, runs=5, generations=60,
                             params={"max_age": 12, "foreign_males": False}), 130),
    # a sweep point by point, each point in batches
    (dazodizi.ensemble, dict(seed=3, runs=4, generations=60, params={"male_draw": 20},
                             sweep={"max_age": [7, 11], "cultures": [2, 9]}), 130),
    (dazodizi.courses, dict(seed=2, runs=3, generations=40, until="single-culture",
                            sweep={"cultures": [1, 3]}), 90),
]


@pytest.mark.parametrize("funktion, kwargs, je_aufgabe", FAELLE)
def test_wie_hier(funktion, kwargs, je_aufgabe, client, kleine_welt, monkeypatch):
    kwargs = {k: (kleine_welt if v == "KLEINE_WELT" else v) for k, v in kwargs.items()}
    monkeypatch.setattr(_dask, "GENERATIONEN_JE_AUFGABE", je_aufgabe)
    auf_dem_cluster = funktion(**kwargs, client=client)
    hier = funktion(**{**kwargs, "jobs": 2})
    pd.testing.assert_frame_equal(auf_dem_cluster, hier)
    assert ohne_zeit(auf_dem_cluster.attrs) == ohne_zeit(hier.attrs)


@pytest.mark.parametrize("funktion, option", [(dazodizi.ensemble, "--summary"),
                                              (dazodizi.courses, "--stats")])
def test_der_datensatz_nennt_params_und_sweep_wie_der_laeufer(funktion, option, client, tmp_path):
    datei = tmp_path / "tabelle.csv"
    summary = [] if option == "--summary" else ["--summary", tmp_path / "summary.csv"]
    sim("--seed", 4, "--runs", 3, "--generations", 30, "--param", "male-draw=20",
        "--sweep", "max-age=7,11", *summary, option, datei)
    df = funktion(4, 3, 30, params={"male_draw": 20}, sweep={"max_age": [7, 11]}, client=client)
    lauf = df.attrs["metadata"]["dazodizi:run"]
    assert (lauf["parameters"], lauf["sweep"]) == ({"male-draw": "20"}, {"max-age": "7,11"})
    assert vergleichbar(df.attrs["metadata"]) == vergleichbar(datensatz_neben(datei))


def test_mit_fortschritt(client, capfd):
    df = dazodizi.ensemble(4, 6, 50, client=client, progress=True)
    assert "6 of 6 runs 100%|" in capfd.readouterr().err
    pd.testing.assert_frame_equal(df, dazodizi.ensemble(4, 6, 50))


def test_ein_verlorener_arbeiter_wird_ersetzt(client, monkeypatch):
    # Batches of a run each, long enough that the first is still running
    # when its worker is killed; the nanny starts a new worker, and Dask
    # runs the lost batches again.
    monkeypatch.setattr(_dask, "GENERATIONEN_JE_AUFGABE", 1)
    kwargs = dict(seed=40, runs=6, generations=20000)
    ergebnis = {}

    def studie():
        try:
            ergebnis["df"] = dazodizi.ensemble(**kwargs, client=client)
        except BaseException as fehler:  # noqa: B036 (reported below)
            ergebnis["fehler"] = fehler

    faden = threading.Thread(target=studie)
    faden.start()
    try:
        frist = time.monotonic() + 60
        while time.monotonic() < frist:  # until a batch runs on a worker
            laufend = [w for w, keys in client.processing().items()
                       if any(str(k).startswith("dazodizi-ensemble") for k in keys)]
            if laufend:
                break
            time.sleep(0.005)
        assert laufend, "no batch began"
        opfer = client.run(os.getpid, workers=laufend[:1])[laufend[0]]
        os.kill(opfer, signal.SIGKILL)
    finally:
        faden.join()
    assert "fehler" not in ergebnis, repr(ergebnis.get("fehler"))
    assert opfer not in client.run(os.getpid).values()
    pd.testing.assert_frame_equal(ergebnis["df"], dazodizi.ensemble(**kwargs))


@pytest.mark.parametrize("falsch", ["tcp://127.0.0.1:8786", object(), 8786])
@pytest.mark.parametrize("funktion", [dazodizi.ensemble, dazodizi.courses])
def test_kein_client(funktion, falsch):
    with pytest.raises(TypeError, match=f"client: takes a distributed.Client, not {type(falsch).__name__}"):
        funktion(1, 2, client=falsch)


def test_falsche_argumente_vor_dem_cluster(client):
    with pytest.raises(ValueError, match="runs: takes a whole number from 1 to 1000000, not '0'"):
        dazodizi.ensemble(1, 0, client=client)
    with pytest.raises(TypeError, match="progress: takes True or False"):
        dazodizi.courses(1, 2, client=client, progress=None)


def test_ein_stapel_der_scheitert_nennt_seine_saaten(client, kleine_welt, tmp_path, monkeypatch):
    # The world is there when the call checks its arguments and gone when
    # the workers look for it.
    welt = tmp_path / "welt.txt"
    welt.write_text(open(kleine_welt).read())
    pruefen = dazodizi._dazodizi._pruefen

    def pruefen_und_loeschen(*args):
        geprueft = pruefen(*args)
        welt.unlink()
        return geprueft

    monkeypatch.setattr(dazodizi._dazodizi, "_pruefen", pruefen_und_loeschen)
    monkeypatch.setattr(_dask, "GENERATIONEN_JE_AUFGABE", 11 * 3)
    with pytest.raises(RuntimeError, match=r"the batch of seeds (10 to 12|13 to 14) failed on its "
                                           r"worker: FileNotFoundError: \[Errno 2\] No such file"):
        dazodizi.ensemble(10, 5, generations=10, load=welt, client=client)


def teil(saaten, **lauf):
    df = pd.DataFrame({"seed": np.array(saaten, np.uint64)})
    if lauf:
        df.attrs["metadata"] = {"dazodizi:run": lauf, "tableSchema": {}, "dc:created": str(saaten)}
    return df


def test_die_punkte_eines_sweeps_gleichen_sich_bis_auf_ihre_parameter():
    sweep = {"dazodizi:run": {"generations": 30, "parameters": {}, "sweep": {"max-age": "7,11"}},
             "tableSchema": {}}
    sieben = teil([1], generations=30, parameters={"max-age": "7"}, sweep={})
    elf = teil([2], generations=30, parameters={"max-age": "11"}, sweep={})
    assert _dask.punkte_verbinden([sieben, elf], sweep) == dict(sweep, **{"dc:created": "[2]"})
    with pytest.raises(RuntimeError, match="a point's record differs from the sweep's"):
        _dask.punkte_verbinden([sieben, teil([2], generations=31, parameters={}, sweep={})], sweep)


@pytest.mark.parametrize("teile, worte", [
    ([[1, 2], [4, 5]], "missing seeds 3"),
    ([[1, 2], [3]], "missing seeds 4-5"),
    ([[2, 3], [4, 5]], "missing seeds 1"),
    ([[1, 2, 3], [3, 4, 5]], "seed 3 appears twice"),
    ([[1, 2], [5], [3, 4]], "seed 3 comes out of order"),
])
def test_die_verbindung_prueft_die_saaten(teile, worte):
    with pytest.raises(RuntimeError, match=worte):
        _dask.verbinden("ensemble", [teil(t) for t in teile], 1, 5)
    assert len(_dask.verbinden("ensemble", [teil([1, 2]), teil([3, 4, 5])], 1, 5)) == 5
