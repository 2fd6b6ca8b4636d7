"""The package: its version is the runner's, and its functions pickle by
name, so that process pools and functools.partial take them."""
import functools
import multiprocessing
import os
import pickle

import pandas as pd
import pytest

import dazodizi
from conftest import ohne_zeit, sim

SAATEN = [3, 1, 4]


def test_version_des_laeufers():
    assert sim("--version").stdout == f"dazodizi-sim {dazodizi.__version__}\n"


def test_ein_paket_um_die_erweiterung():
    assert os.path.basename(os.path.dirname(dazodizi.__file__)) == "dazodizi"
    assert dazodizi._dazodizi.__name__ == "dazodizi._dazodizi"
    assert repr(dazodizi.World).endswith("'dazodizi.World'>")


@pytest.mark.parametrize("funktion", [
    dazodizi.run,
    dazodizi.ensemble,
    functools.partial(dazodizi.run, generations=5, until="empty"),
])
def test_funktionen_ueberstehen_pickle(funktion):
    zurueck = pickle.loads(pickle.dumps(funktion))
    if isinstance(funktion, functools.partial):
        assert (zurueck.func, zurueck.args, zurueck.keywords) == (funktion.func, funktion.args, funktion.keywords)
    else:
        assert zurueck is funktion


@pytest.mark.parametrize("art", ["fork", "spawn", "forkserver"])
@pytest.mark.parametrize("funktion", [
    functools.partial(dazodizi.run, generations=20),
    functools.partial(dazodizi.ensemble, runs=2, generations=20, jobs=2),
])
def test_prozesspool(art, funktion):
    with multiprocessing.get_context(art).Pool(2) as pool:
        tabellen = pool.map(funktion, SAATEN)
    for saat, tabelle in zip(SAATEN, tabellen):
        hier = funktion(saat)
        pd.testing.assert_frame_equal(tabelle, hier)
        assert tabelle.attrs["seed"] == saat
        assert ohne_zeit(tabelle.attrs) == ohne_zeit(hier.attrs)


def test_pool_mit_den_funktionen_selbst():
    with multiprocessing.get_context("spawn").Pool(2) as pool:
        tabellen = pool.map(dazodizi.run, SAATEN)
    assert [len(t) for t in tabellen] == [101] * 3
    pd.testing.assert_frame_equal(tabellen[1], dazodizi.run(1))
