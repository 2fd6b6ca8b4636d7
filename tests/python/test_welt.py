"""World against the runner's dumps, side by side, in threads, and built in
numpy."""
import copy
import os
import pickle
import re
import threading
import zlib

import numpy as np
import pytest

import dazodizi
from conftest import WELTEN, generationen, sim, zeilen

FELDER = ["status", "age", "sex", "culture", "power"]


@pytest.mark.parametrize("seed", [7, 0, 18446744073709551615])
def test_random_gestuft_gleicht_dem_dump(seed, tmp_path):
    dump = tmp_path / "dump.txt"
    sim("--seed", seed, "--generations", 60, "--dump", dump, "--stats", tmp_path / "z.csv")
    erwartet = generationen(dump.read_text())
    w = dazodizi.World.random(seed)
    assert (w.seed, w.generation) == (seed, 0)
    assert zeilen(w, tmp_path) == erwartet[0]
    for schritte in [1, 1, 8, 50]:
        w.step(schritte)
        assert zeilen(w, tmp_path) == erwartet[w.generation]
    assert w.generation == 60


def test_geladen_gestuft_gleicht_dem_dump(kleine_welt, tmp_path):
    dump = tmp_path / "dump.txt"
    sim("--load", kleine_welt, "--seed", 11, "--generations", 5, "--dump", dump,
        "--stats", tmp_path / "z.csv")
    erwartet = generationen(dump.read_text())
    w = dazodizi.World.load(kleine_welt, seed=11)
    for k in range(6):
        assert zeilen(w, tmp_path) == erwartet[k]
        w.step()


def test_zwei_welten_im_wechsel_gleichen_jeder_allein():
    allein = []
    for seed in (1, 2):
        w = dazodizi.World.random(seed)
        w.step(300)
        allein.append(w)
    a, b = dazodizi.World.random(1), dazodizi.World.random(2)
    for _ in range(100):
        a.step(3)
        b.step()
        b.step(2)
    for w, einzeln in zip((a, b), allein):
        for feld in FELDER:
            np.testing.assert_array_equal(getattr(w, feld), getattr(einzeln, feld))
    dazodizi.run(seed=5, generations=10)  # a run between steps leaves the worlds alone
    a.step()
    einzeln = allein[0].copy()
    einzeln.step()
    np.testing.assert_array_equal(a.status, einzeln.status)


def test_zwei_faeden_stufen_zwei_welten_ohne_sich_zu_stoeren():
    erwartet = {}
    for seed in (3, 4):
        w = dazodizi.World.random(seed)
        w.step(2000)
        erwartet[seed] = [getattr(w, f).copy() for f in FELDER]
    welten = {seed: dazodizi.World.random(seed) for seed in (3, 4)}

    def stufen(w):
        for _ in range(200):
            w.step(10)

    faeden = [threading.Thread(target=stufen, args=(w,)) for w in welten.values()]
    for f in faeden:
        f.start()
    for f in faeden:
        f.join()
    for seed, w in welten.items():
        assert w.generation == 2000
        for feld, soll in zip(FELDER, erwartet[seed]):
            np.testing.assert_array_equal(getattr(w, feld), soll)


def test_kopie_ist_unabhaengig_und_stuft_gleich():
    w = dazodizi.World.random(8)
    for k in (w.copy(), copy.copy(w), copy.deepcopy(w)):
        k.status[:] = 0
        assert w.status.any()
    k = w.copy()
    w.step(7)
    k.step(7)
    np.testing.assert_array_equal(w.culture, k.culture)


def test_langer_schritt_gleicht_einzelnen_und_dem_laeufer_mit_jeder_welt(tmp_path):
    # Across a piece of 4096 generations, as many single steps make it and as
    # the runner counts it when it looks at every world (the trace of draws).
    zaehlungen = tmp_path / "z.csv"
    sim("--seed", 9, "--generations", 4100, "--stats", zaehlungen, "--trace-draws", "/dev/null")
    kopf, *reihen = zaehlungen.read_text().splitlines()
    am_stueck, einzeln = dazodizi.World.random(9), dazodizi.World.random(9)
    am_stueck.step(4097)
    for _ in range(4097):
        einzeln.step()
    for feld in FELDER:
        np.testing.assert_array_equal(getattr(am_stueck, feld), getattr(einzeln, feld))
    assert ",".join(map(str, am_stueck.counts().values())) == reihen[4097]
    am_stueck.step(3)  # the same source state after
    einzeln.step(3)
    np.testing.assert_array_equal(am_stueck.status, einzeln.status)
    assert am_stueck.generation == 4100
    assert ",".join(map(str, am_stueck.counts().values())) == reihen[4100]


def test_felder_sind_ansichten_der_welt_oben_zuerst(kleine_welt):
    w = dazodizi.World.load(kleine_welt)
    text = open(kleine_welt).read().splitlines()
    reihen = [z.split() for z in text if z and not z.startswith("#")]
    for i, feld in enumerate(FELDER):
        a = getattr(w, feld)
        assert (a.shape, a.dtype, a.flags.writeable) == ((24, 80), np.uint8, True)
        soll = np.array([[int(c.split(":")[i]) for c in r] for r in reihen], dtype=np.uint8)
        np.testing.assert_array_equal(a, soll)
    w.age[4, 9] = 5
    assert w.age[4, 9] == 5 and w.counts() == dazodizi.World.load(kleine_welt).counts()


def test_counts_gleicht_der_zeile_von_run():
    w = dazodizi.World.random(7)
    w.step(40)
    zeile = dazodizi.run(seed=7, generations=40).iloc[-1].to_dict()
    assert w.counts() == zeile
    assert list(w.counts()) == list(zeile)


def test_szenario_aus_numpy_laeuft_im_laeufer(tmp_path):
    w = dazodizi.World(seed=3)
    felder = {f: np.zeros((24, 80), np.uint8) for f in FELDER}
    # Two blocks of adults of cultures 2 and 5, males beside females.
    for kultur, spalten in ((2, slice(10, 16)), (5, slice(50, 56))):
        felder["status"][8:14, spalten] = 2
        felder["sex"][8:14, spalten] = np.array([1, 2] * 3, np.uint8)
        felder["culture"][8:14, spalten] = kultur
        felder["power"][8:14, spalten] = 4
    for f, a in felder.items():
        setattr(w, f, a)
    datei = tmp_path / "szenario.txt"
    w.save(datei)
    assert datei.read_text().startswith("# Dazodizi, generation 0, shaped by hand\n")
    lauf = tmp_path / "lauf.csv"
    sim("--load", datei, "--seed", 3, "--generations", 30, "--stats", lauf)
    df = dazodizi.run(seed=3, generations=30, load=datei)
    assert df.to_csv(index=False) == lauf.read_text()
    assert df.loc[0, "adult_female"] == 36 and df.loc[0, "culture_2"] == 36
    dump = tmp_path / "dump.txt"
    sim("--load", datei, "--seed", 3, "--generations", 30, "--dump", dump, "--stats", lauf)
    w.step(30)
    assert zeilen(w, tmp_path) == generationen(dump.read_text())[30]
    assert w.generation == 30


def test_gespeichert_und_geladen_ist_dieselbe_welt(tmp_path):
    w = dazodizi.World.random(12)
    w.step(33)
    w.save(tmp_path / "w.txt")
    v = dazodizi.World.load(tmp_path / "w.txt", seed=12)
    assert v.generation == 33
    for feld in FELDER:
        np.testing.assert_array_equal(getattr(w, feld), getattr(v, feld))


def test_alles_hat_seine_beschreibung():
    namen = [getattr(dazodizi, n) for n in dir(dazodizi) if not n.startswith("_")]
    namen += [getattr(dazodizi.World, n) for n in dir(dazodizi.World)
              if not n.startswith("_") or n in ("__init__", "__copy__", "__deepcopy__", "__repr__")]
    ohne = [getattr(n, "__name__", n) for n in namen if not (n.__doc__ or "").strip()]
    assert ohne == []
    assert "until" in dazodizi.run.__doc__ and "jobs" in dazodizi.ensemble.__doc__


def _weiter_gepickelt(w, tmp_path):
    return pickle.loads(pickle.dumps(w))


def _weiter_gespeichert(w, tmp_path):
    w.save(tmp_path / "w.txt")
    return dazodizi.World.load(tmp_path / "w.txt")


def _weiter_kopiert(w, tmp_path):
    return copy.deepcopy(w)


@pytest.mark.parametrize("weg", [_weiter_gepickelt, _weiter_gespeichert, _weiter_kopiert])
def test_gepickelt_oder_gespeichert_geht_weiter_wie_der_ganze_lauf(weg, tmp_path):
    """A World pickled, saved and loaded, or copied keeps its random state:
    it goes on draw for draw as the world that was never kept."""
    ganz = dazodizi.World.random(7)
    ganz.step(80)
    w = dazodizi.World.random(7)
    w.step(30)
    weiter = weg(w, tmp_path)
    assert (weiter.seed, weiter.generation) == (7, 30)
    weiter.step(50)
    assert zeilen(weiter, tmp_path) == zeilen(ganz, tmp_path)
    weiter.save(tmp_path / "a")
    ganz.save(tmp_path / "b")
    assert (tmp_path / "a").read_bytes() == (tmp_path / "b").read_bytes()


def test_run_und_ensemble_aus_einer_welt_gehen_weiter_wie_der_laeufer(tmp_path):
    """run(load=World) goes on from the world's cells, generation and random
    state, as the runner's --load of the world saved; with a seed it draws
    from the seed; ensemble(load=World) runs seed + k from the world."""
    w = dazodizi.World.random(7)
    w.step(30)
    w.save(tmp_path / "w.txt")
    ganz = dazodizi.run(seed=7, generations=150)
    weiter = dazodizi.run(load=w, generations=120)
    assert weiter.attrs["seed"] is None
    assert weiter.to_csv(index=False) == ganz.iloc[30:].to_csv(index=False)
    assert weiter.to_csv(index=False) == sim("--load", tmp_path / "w.txt", "--generations", 120).stdout
    assert w.generation == 30  # the World itself stays as it was
    mit_saat = dazodizi.run(load=w, seed=3, generations=5)
    assert mit_saat.to_csv(index=False) == sim("--load", tmp_path / "w.txt", "--seed", 3,
                                               "--generations", 5).stdout
    assert list(mit_saat["generation"]) == list(range(30, 36))
    schar = dazodizi.ensemble(seed=20, runs=3, generations=8, load=w, jobs=2)
    summe = tmp_path / "s.csv"
    sim("--load", tmp_path / "w.txt", "--seed", 20, "--runs", 3, "--generations", 8,
        "--summary", summe)
    assert schar.to_csv(index=False) == summe.read_text()
    assert list(schar["generations"]) == [38, 38, 38]


@pytest.mark.parametrize("welt, erste", [
    (lambda: dazodizi.World.random(7), "# Dazodizi, seed 7, generation 3"),
    (lambda: dazodizi.World(seed=3), "# Dazodizi, generation 3, from an empty world"),
    (lambda: dazodizi.World.load(os.path.join(WELTEN, "kleine_welt.txt"), seed=4),
     "# Dazodizi, generation 3, from a file"),
])
def test_die_erste_zeile_nennt_eine_saat_nur_wo_sie_die_welt_gibt(welt, erste, tmp_path):
    w = welt()
    w.step(3)
    w.save(tmp_path / "w.txt")
    text = (tmp_path / "w.txt").read_text().splitlines()
    assert text[0] == erste
    assert text[1].startswith("# random state: v1 ")
    w.culture[0, 0] = w.culture[0, 0]  # unchanged: still what it was
    w.save(tmp_path / "w.txt")
    assert (tmp_path / "w.txt").read_text().splitlines()[0] == erste


def _zustand(text=None, form="dazodizi.World 1", pruefsumme=True):
    w = dazodizi.World.random(5)
    w.step(2)
    _, roh, saat, crc = w.__getstate__()
    roh = roh if text is None else text(roh)
    return form, roh, saat, zlib.crc32(roh) if pruefsumme else crc


@pytest.mark.parametrize("zustand, meldung", [
    (_zustand(form="dazodizi.World 2"),
     "pickled in the form 'dazodizi.World 2', and this version reads 'dazodizi.World 1'"),
    (_zustand(lambda t: t.replace(b" 2:", b" 1:", 1), pruefsumme=False),
     "the pickle was altered"),
    ("dazodizi.World 1", "not the state of a pickled World"),
    (_zustand(lambda t: t.replace(b"random state: v1 ", b"random state: v1 1", 1)),
     "the pickled world:2: the random state line is cut off or altered"),
    (_zustand(lambda t: b"".join(z for z in t.splitlines(True) if b"random" not in z)),
     "the pickled world keeps no random state"),
])
def test_ein_fremder_oder_veraenderter_pickle_wird_abgewiesen(zustand, meldung):
    w = dazodizi.World.__new__(dazodizi.World)
    with pytest.raises(ValueError, match="World: cannot unpickle: " + re.escape(meldung)):
        w.__setstate__(zustand)
