"""params and sweep against the runner's --param and --sweep, World.random's
params and w.params, and what bad parameters raise."""
import pandas as pd
import pytest

import dazodizi
from conftest import datensatz_neben, sim, vergleichbar

SPALTEN = ["max_age", "male_draw", "start", "cultures", "foreign_males"]


def wie_der_laeufer(df):
    """The table as the runner writes it: its names with '-', on and off."""
    df = df.copy()
    df["foreign_males"] = df["foreign_males"].map({True: "on", False: "off"})
    return df.rename(columns={s: s.replace("_", "-") for s in SPALTEN}).to_csv(index=False)


def test_run_mit_params_gleicht_dem_laeufer(tmp_path):
    datei = tmp_path / "lauf.csv"
    sim("--seed", 4, "--generations", 60, "--param", "max-age=12", "--param", "start=0:1:2",
        "--param", "foreign-males=off", "--stats", datei)
    df = dazodizi.run(seed=4, generations=60,
                      params={"max_age": 12, "start": (0, 1, 2), "foreign_males": False})
    assert list(df.columns[:5]) == SPALTEN
    assert wie_der_laeufer(df) == datei.read_text()


@pytest.mark.parametrize("jobs", [1, 2])
def test_ensemble_mit_sweep_gleicht_dem_laeufer(jobs, tmp_path):
    datei = tmp_path / "laeufe.csv"
    sim("--seed", 2, "--runs", 3, "--generations", 80, "--sweep", "max-age=7,9,11",
        "--sweep", "cultures=2,9", "--param", "male-draw=20", "--summary", datei)
    df = dazodizi.ensemble(2, 3, generations=80, jobs=jobs, params={"male_draw": 20},
                           sweep={"max_age": [7, 9, 11], "cultures": [2, 9]})
    assert wie_der_laeufer(df) == datei.read_text()
    assert df["max_age"].tolist() == [7] * 6 + [9] * 6 + [11] * 6
    assert df["seed"].tolist() == [2, 3, 4] * 6


VERLAEUFE = [
    # the runner's options, the same for courses()
    (["--param", "max-age=12", "--param", "foreign-males=off"],
     dict(params={"max_age": 12, "foreign_males": False})),
    # cultures=1 has a single culture at once: runs of one row beside long
    # ones, and the points change in the middle of a piece of lines.
    (["--sweep", "cultures=1,3", "--sweep", "start=0:1:2,1:1:1", "--param", "male-draw=20",
      "--until", "single-culture", "--jobs", "2"],
     dict(params={"male_draw": 20}, sweep={"cultures": [1, 3], "start": [(0, 1, 2), "1:1:1"]},
          until="single-culture", jobs=2)),
]


@pytest.mark.parametrize("optionen, kwargs", VERLAEUFE)
def test_courses_mit_parametern_gleichen_dem_laeufer(optionen, kwargs, tmp_path):
    datei = tmp_path / "verlaeufe.csv"
    sim("--seed", 6, "--runs", 3, "--generations", 150, *optionen, "--stats", datei,
        "--summary", tmp_path / "summary.csv")
    df = dazodizi.courses(6, 3, generations=150, **kwargs)
    assert wie_der_laeufer(df) == datei.read_text()
    assert vergleichbar(df.attrs["metadata"]) == vergleichbar(datensatz_neben(datei))
    # The parameter columns typed as ensemble() types them.
    zusammen = dazodizi.ensemble(6, 3, generations=150, **kwargs)
    pd.testing.assert_series_equal(df.dtypes[SPALTEN], zusammen.dtypes[SPALTEN])


def test_die_vorgaben_gegeben_aendern_keinen_wert():
    ohne = dazodizi.ensemble(5, 2, generations=50)
    mit = dazodizi.ensemble(5, 2, generations=50, params={"max_age": 9, "foreign_males": True})
    assert list(mit.columns) == SPALTEN + list(ohne.columns)
    pd.testing.assert_frame_equal(mit[ohne.columns], ohne)


def test_world_random_wirft_und_schreitet_nach_seinen_params(tmp_path):
    w = dazodizi.World.random(3, params={"start": "0:0:1", "cultures": 1, "max_age": 30})
    assert w.params == {"max_age": 30, "male_draw": 15, "start": "0:0:1", "cultures": 1,
                        "foreign_males": True}
    assert (w.status == 2).all() and (w.culture == 1).all()
    assert dazodizi.World.random(3).params == dazodizi.World.random(3, params={}).params
    # A world saved with its parameters loads with them and steps as before.
    datei = tmp_path / "welt.txt"
    w.save(datei)
    assert datei.read_text().splitlines()[1] == (
        "# parameters: max-age=30 male-draw=15 start=0:0:1 cultures=1 foreign-males=on")
    geladen = dazodizi.World.load(datei, seed=3)
    assert geladen.params == w.params
    w.step(20)
    geladen.step(20)
    assert (geladen.age == w.age).all() and (geladen.status == w.status).all()


@pytest.mark.parametrize("kwargs, art, text", [
    (dict(params=[("max_age", 3)]), TypeError, "params: takes a dict"),
    (dict(params={"max_age": "3"}), TypeError, "params: max_age takes an int, not str"),
    (dict(params={"max_age": True}), TypeError, "params: max_age takes an int, not bool"),
    (dict(params={"start": (1, 1)}), ValueError, "start takes E:Y:A"),
    (dict(params={"foreign_males": 1}), TypeError, "foreign_males takes a bool"),
    (dict(params={"max-age": 3}), ValueError, "no parameter is called 'max-age'"),
    (dict(params={"cultures": 10}), ValueError, "params: cultures takes 1 to 9, not '10'"),
    (dict(sweep={"cultures": 3}), TypeError, "sweep: cultures takes a list"),
    (dict(sweep={"cultures": []}), ValueError, "sweep: needs at least one value of cultures"),
    (dict(params={"cultures": 2}, sweep={"cultures": [3]}), ValueError,
     "cultures is given twice"),
])
def test_falsche_parameter_nennen_das_argument(kwargs, art, text):
    with pytest.raises(art, match=text):
        dazodizi.ensemble(1, 2, generations=1, **kwargs)
