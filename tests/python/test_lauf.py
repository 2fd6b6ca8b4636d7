"""run() and ensemble() against the runner's own files."""
import json

import pandas as pd
import pytest

import dazodizi
from conftest import sim

LAEUFE = [
    dict(seed=7, generations=500),
    dict(seed=0, generations=0),
    dict(seed=18446744073709551615, generations=50),
    dict(seed=100, generations=3000, until="single-culture"),
    dict(seed=3, generations=200, until="cultures<=8"),
    dict(seed=5, generations=40, load="KLEINE_WELT"),
    dict(seed=5, generations=400, until="empty", load="KLEINE_WELT"),
]


def optionen(kwargs, kleine_welt):
    """The runner's options for the same call, and the call's arguments."""
    args, kwargs = [], dict(kwargs)
    if kwargs.get("load") == "KLEINE_WELT":
        kwargs["load"] = kleine_welt
    for name, wert in kwargs.items():
        args += [f"--{name}", wert]
    return args, kwargs


@pytest.mark.parametrize("kwargs", LAEUFE)
def test_run_gleicht_den_zaehlungen_des_laeufers(kwargs, kleine_welt, tmp_path):
    args, kwargs = optionen(kwargs, kleine_welt)
    datei = tmp_path / "lauf.csv"
    sim(*args, "--stats", datei)
    df = dazodizi.run(**kwargs)
    assert df.to_csv(index=False) == datei.read_text()
    assert df.attrs["seed"] == kwargs["seed"]
    pd.testing.assert_frame_equal(df, pd.read_csv(datei))


def test_run_ohne_saat_nennt_die_saat_aus_der_uhr():
    df = dazodizi.run(generations=20)
    wieder = dazodizi.run(seed=df.attrs["seed"], generations=20)
    pd.testing.assert_frame_equal(df, wieder)


SCHAREN = [
    dict(seed=1, runs=12, generations=300),
    dict(seed=100, runs=9, generations=4000, until="single-culture"),
    dict(seed=40, runs=5, generations=300, until="empty", load="KLEINE_WELT"),
]


@pytest.mark.parametrize("jobs", [1, 2, None])
@pytest.mark.parametrize("kwargs", SCHAREN)
def test_ensemble_gleicht_der_bilanz_des_laeufers(kwargs, jobs, kleine_welt, tmp_path):
    args, kwargs = optionen(kwargs, kleine_welt)
    datei = tmp_path / "laeufe.csv"
    sim(*args, "--summary", datei, "--jobs", 3)
    df = dazodizi.ensemble(**kwargs, jobs=jobs)
    assert df.to_csv(index=False) == datei.read_text()
    assert list(df.columns) == datei.read_text().partition("\n")[0].split(",")
    assert all(str(t) in ("UInt64", "Int64") for t in df.dtypes)


def test_ensemble_zeigt_nie_gekommene_generationen_als_fehlend():
    df = dazodizi.ensemble(seed=1, runs=3, generations=10)
    assert df["empty_generation"].isna().all()
    assert df["generations"].tolist() == [10, 10, 10]


def test_ein_lauf_als_ensemble_ist_die_zeile_seiner_bilanz(tmp_path):
    datei = tmp_path / "eine.csv"
    sim("--seed", 9, "--generations", 500, "--summary", datei)
    assert dazodizi.ensemble(9, 1, generations=500).to_csv(index=False) == datei.read_text()


def test_das_modul_laedt_kein_qt():
    with open("/proc/self/maps") as karte:
        assert "libQt" not in karte.read()


@pytest.mark.parametrize(
    "aufruf, option, kwargs",
    [
        (dazodizi.run, "--stats", dict(seed=5, generations=40, load="KLEINE_WELT")),
        (dazodizi.ensemble, "--summary", dict(seed=3, runs=4, generations=60, until="cultures<=7")),
    ],
)
def test_attrs_halten_den_datensatz_neben_der_tabelle_des_laeufers(
    aufruf, option, kwargs, kleine_welt, tmp_path
):
    args, kwargs = optionen(kwargs, kleine_welt)
    datei = tmp_path / "tabelle.csv"
    sim(*args, option, datei)
    neben = json.loads((tmp_path / "tabelle.csv-metadata.json").read_text())
    eigen = aufruf(**kwargs).attrs["metadata"]
    assert [s["titles"] for s in eigen["tableSchema"]["columns"]] == list(pd.read_csv(datei).columns)
    assert eigen["dazodizi:run"].pop("program") == "dazodizi"
    assert neben["dazodizi:run"].pop("program") == "dazodizi-sim"
    for datensatz in (eigen, neben):
        del datensatz["url"], datensatz["dc:created"]
    assert eigen == neben
