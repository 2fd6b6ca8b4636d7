"""courses(): the counts of every run, the values and columns of the
runner's --runs N --stats, in compact dtypes."""
import numpy as np
import pandas as pd
import pytest

import dazodizi
from conftest import sim

FAELLE = [
    # seed, runs, generations, weiter
    (5, 3, 40, {}),
    (5, 3, 40, {"jobs": 3}),
    (11, 4, 3000, {"until": "single-culture", "jobs": 2}),  # runs of different lengths
    (2, 2, 30, {"until": "empty", "load": "KLEINE_WELT"}),
    (18446744073709551614, 2, 5, {}),  # the largest seeds
]

ARGUMENTE = {"until": "--until", "load": "--load", "jobs": "--jobs"}


@pytest.mark.parametrize("seed, runs, generations, weiter", FAELLE)
def test_wie_der_laeufer(seed, runs, generations, weiter, kleine_welt, tmp_path):
    weiter = {k: (kleine_welt if v == "KLEINE_WELT" else v) for k, v in weiter.items()}
    datei = tmp_path / "stats.csv"
    optionen = [x for k, v in weiter.items() for x in (ARGUMENTE[k], v)]
    sim("--seed", seed, "--runs", runs, "--generations", generations, "--stats", datei,
        "--summary", tmp_path / "summary.csv", *optionen)
    erwartet = pd.read_csv(datei, dtype=np.uint64)
    df = dazodizi.courses(seed, runs, generations, **weiter)
    assert list(df.columns) == list(erwartet.columns)
    np.testing.assert_array_equal(df.to_numpy(np.uint64), erwartet.to_numpy())
    assert df.attrs["seed"] == seed


def test_kompakte_typen():
    df = dazodizi.courses(1, 2, 3)
    assert df.dtypes["seed"] == np.uint64
    assert df.dtypes["generation"] == np.uint32
    assert set(df.dtypes.iloc[2:]) == {np.dtype(np.uint16)}
    assert list(df["seed"]) == [1] * 4 + [2] * 4
    assert list(df["generation"]) == [0, 1, 2, 3] * 2


def test_ein_lauf_wie_run():
    df = dazodizi.courses(8, 1, 50)
    einzeln = dazodizi.run(8, 50)
    np.testing.assert_array_equal(df.drop(columns="seed").to_numpy(np.int64), einzeln.to_numpy())
