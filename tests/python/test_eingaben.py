"""Bad arguments: the exception in Python's terms, the runner's words where
they are Python's too, and nothing changed."""
import os

import numpy as np
import pytest

import dazodizi

GROSS = 2**64

FALSCH = [
    # run
    (dazodizi.run, dict(seed=-1), ValueError, "seed: takes a whole number from 0 to 18446744073709551615, not '-1'"),
    (dazodizi.run, dict(seed=GROSS), ValueError, "seed: takes a whole number from 0"),
    (dazodizi.run, dict(seed=1.5), TypeError, "seed: takes a whole number (int), not float"),
    (dazodizi.run, dict(seed=True), TypeError, "not bool"),
    (dazodizi.run, dict(seed="7"), TypeError, "not str"),
    (dazodizi.run, dict(generations=-5), ValueError, "generations: takes a whole number from 0"),
    (dazodizi.run, dict(generations=GROSS), ValueError, "generations: takes"),
    (dazodizi.run, dict(generations=None), TypeError, "generations: takes a whole number (int), not NoneType"),
    (dazodizi.run, dict(until="single"), ValueError, "until: takes cultures<=K with K from 0 to 8, single-culture or empty, not 'single'"),
    (dazodizi.run, dict(until="cultures<=9"), ValueError, "not 'cultures<=9'"),
    (dazodizi.run, dict(until=1), TypeError, "until: takes a str"),
    (dazodizi.run, dict(load=""), ValueError, "load: needs a file name"),
    (dazodizi.run, dict(load=5), TypeError, "load: takes a path"),
    (dazodizi.run, dict(load="/gibt/es/nicht"), FileNotFoundError, "[Errno 2] No such file or directory: '/gibt/es/nicht'"),
    (dazodizi.run, dict(seed=1, steps=3), TypeError, "run() got an unexpected keyword argument 'steps'"),
    (dazodizi.run, dict(load="KEINE_WELT"), ValueError, "keine.txt:2: column 3, cell \"2:0:1:12:1\": KULTUR 12 is outside 1..9 for a living cell"),
    # ensemble
    (dazodizi.ensemble, dict(seed=1, runs=0), ValueError, "runs: takes a whole number from 1 to 1000000, not '0'"),
    (dazodizi.ensemble, dict(seed=1, runs=1000001), ValueError, "runs: takes a whole number from 1 to 1000000"),
    (dazodizi.ensemble, dict(seed=1, runs=2.0), TypeError, "runs: takes a whole number (int), not float"),
    (dazodizi.ensemble, dict(seed=1, runs=2, jobs=0), ValueError, "jobs: takes a whole number from 1 to 256, not '0'"),
    (dazodizi.ensemble, dict(seed=1, runs=2, jobs=257), ValueError, "jobs: takes a whole number from 1 to 256, not '257'"),
    (dazodizi.ensemble, dict(seed=GROSS - 1, runs=2), ValueError, "seed 18446744073709551615 with runs 2 goes beyond the largest seed"),
    (dazodizi.ensemble, dict(seed=1, runs=2, until="alle"), ValueError, "until: takes"),
    (dazodizi.ensemble, dict(seed=1, runs=2, load="KEINE_WELT"), ValueError, "keine.txt:2: column 3"),
    (dazodizi.ensemble, dict(seed=1, runs=None), TypeError, "runs: takes a whole number (int), not NoneType"),
    (dazodizi.ensemble, dict(seed=1, runs=2, jobs="2"), TypeError, "jobs: takes a whole number (int), not str"),
    (dazodizi.ensemble, dict(seed=1, runs=2, progress=1), TypeError, "progress: takes True or False (bool), not int"),
    (dazodizi.ensemble, dict(seed=1, runs=2, progress=None), TypeError, "progress: takes True or False (bool), not NoneType"),
    (dazodizi.ensemble, dict(seed=1, run=2), TypeError, "ensemble() got an unexpected keyword argument 'run'"),
    # courses
    (dazodizi.courses, dict(seed=1, runs=None), TypeError, "runs: takes a whole number (int), not NoneType"),
    (dazodizi.courses, dict(seed=1, runs=2, generations=None), TypeError, "generations: takes a whole number (int), not NoneType"),
    (dazodizi.courses, dict(seed=1, runs=2, progress="yes"), TypeError, "progress: takes True or False (bool), not str"),
    (dazodizi.courses, dict(seed=1, runs=2, load="/gibt/es/nicht"), FileNotFoundError, "No such file or directory: '/gibt/es/nicht'"),
    (dazodizi.courses, dict(seed=1, runs=2, until="empty", jobs=0), ValueError, "jobs: takes a whole number from 1 to 256, not '0'"),
    # World
    (dazodizi.World.random, dict(seed=-3), ValueError, "seed: takes a whole number from 0"),
    (dazodizi.World.random, dict(seed=2.5), TypeError, "seed: takes a whole number (int)"),
    (dazodizi.World.load, dict(path="KEINE_WELT"), ValueError, "keine.txt:2: column 3"),
    (dazodizi.World.load, dict(path="/"), IsADirectoryError, "[Errno 21] it is a directory, not a world file: '/'"),
    (dazodizi.World.load, dict(path="/gibt/es/nicht"), FileNotFoundError, "No such file or directory"),
    (dazodizi.World.load, dict(path="KEINE_WELT", seed="1"), TypeError, "seed: takes a whole number (int), not str"),
    (dazodizi.World, dict(seed=None, size=3), TypeError, "size"),
    (dazodizi.World.load, dict(path=None), TypeError, "path: takes a path"),
]


@pytest.fixture
def keine_welt(tmp_path):
    datei = tmp_path / "keine.txt"
    zeile = " ".join(["0:0:0:0:0"] * 80)
    falsch = " ".join(["0:0:0:0:0"] * 2 + ["2:0:1:12:1"] + ["0:0:0:0:0"] * 77)
    datei.write_text("# kein Volk\n" + falsch + "\n" + (zeile + "\n") * 23)
    return datei


@pytest.mark.parametrize("aufruf, kwargs, art, worte", FALSCH)
def test_falsche_argumente(aufruf, kwargs, art, worte, keine_welt):
    kwargs = {k: (str(keine_welt) if v == "KEINE_WELT" else v) for k, v in kwargs.items()}
    with pytest.raises(art) as fehler:
        aufruf(**kwargs)
    assert worte in str(fehler.value)


FELDFEHLER = [
    (np.zeros((24, 80), np.int64), TypeError, "World.status: takes dtype uint8, not int64"),
    (np.zeros((80, 24), np.uint8), ValueError, "World.status: takes shape (24, 80), not (80, 24)"),
    (np.zeros(1920, np.uint8), ValueError, "World.status: takes shape (24, 80), not (1920,)"),
    ([[0] * 80] * 24, TypeError, "World.status: takes a numpy array of shape (24, 80) and dtype uint8, not list"),
    (0, TypeError, "not int"),
]


@pytest.mark.parametrize("wert, art, worte", FELDFEHLER)
def test_falsche_felder_aendern_nichts(wert, art, worte):
    w = dazodizi.World.random(4)
    vorher = w.status.copy()
    with pytest.raises(art) as fehler:
        w.status = wert
    assert worte in str(fehler.value)
    np.testing.assert_array_equal(w.status, vorher)


@pytest.mark.parametrize("n, art, worte", [
    (-1, ValueError, "n: takes a whole number from 0 to 18446744073709551615, not '-1'"),
    (1.0, TypeError, "n: takes a whole number (int), not float"),
    (GROSS, ValueError, "n: takes a whole number"),
])
def test_falsche_schritte_aendern_nichts(n, art, worte):
    w = dazodizi.World.random(4)
    vorher = w.status.copy()
    with pytest.raises(art, match=worte.replace("(", r"\(").replace(")", r"\)")):
        w.step(n)
    assert w.generation == 0
    np.testing.assert_array_equal(w.status, vorher)


@pytest.mark.parametrize("feld, wert, worte", [
    ("status", 3, "the world: status[4, 10] is 3, outside 0..2"),
    ("culture", 10, "the world: culture[4, 10] is 10, outside 1..9 for a living cell"),
    ("sex", 0, "the world: sex[4, 10] is 0, outside 1..2 for a living cell"),
    ("power", 0, "the world: power[4, 10] is 0, outside 1..9 for a living cell"),
    ("status", 0, "the world: status[4, 10] is 0, an empty cell, whose sex, culture and power must be 0"),
])
def test_zellen_ohne_sinn_werden_weder_gestuft_noch_gespeichert(feld, wert, worte, tmp_path):
    w = dazodizi.World(seed=1)
    w.status[4, 10], w.sex[4, 10], w.culture[4, 10], w.power[4, 10] = 1, 1, 2, 3
    getattr(w, feld)[4, 10] = wert
    vorher = [w.status.copy(), w.age.copy(), w.generation]
    with pytest.raises(ValueError, match="the world: "):
        w.step()
    with pytest.raises(ValueError) as fehler:
        w.save(tmp_path / "w.txt")
    assert worte in str(fehler.value)
    assert os.listdir(tmp_path) == []
    np.testing.assert_array_equal(w.status, vorher[0])
    np.testing.assert_array_equal(w.age, vorher[1])
    assert w.generation == vorher[2]


def test_speichern_wohin_es_nicht_geht(tmp_path):
    w = dazodizi.World.random(1)
    with pytest.raises(IsADirectoryError):
        w.save(tmp_path)
    with pytest.raises(FileNotFoundError) as fehler:
        w.save("/gibt/es/nicht/w.txt")
    assert fehler.value.filename == "/gibt/es/nicht/w.txt"
    assert os.listdir(tmp_path) == []
    alt = tmp_path / "alt.txt"
    alt.write_text("bleibt")
    os.chmod(tmp_path, 0o500)
    try:
        if os.access(tmp_path, os.W_OK):
            pytest.skip("root writes into a read-only folder")
        with pytest.raises(PermissionError):
            w.save(alt)
    finally:
        os.chmod(tmp_path, 0o700)
    assert alt.read_text() == "bleibt"
