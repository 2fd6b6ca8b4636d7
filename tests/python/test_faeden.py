"""Python's threads: Ctrl+C ends the main thread's call alone, and a world
stepped in one thread is never seen half-stepped from another."""
import contextlib
import os
import signal
import sys
import threading

import numpy as np
import pytest

import dazodizi

FELDER = ["status", "age", "sex", "culture", "power"]


class Mitleser:
    """What standard error has said so far, read from its pipe as it fills."""

    def __init__(self, fd):
        self.text = b""
        self.bedingung = threading.Condition()
        self.faden = threading.Thread(target=self.lesen, args=(fd,))
        self.faden.start()

    def lesen(self, fd):
        while block := os.read(fd, 4096):
            with self.bedingung:
                self.text += block
                self.bedingung.notify_all()
        os.close(fd)

    def warten(self, muster):
        with self.bedingung:
            assert self.bedingung.wait_for(lambda: muster in self.text, timeout=60)


@contextlib.contextmanager
def mitgelesen():
    """Standard error (file descriptor 2, where the progress bar goes) into
    a pipe, for the time of the block."""
    lesen, schreiben = os.pipe()
    alt = os.dup(2)
    os.dup2(schreiben, 2)
    os.close(schreiben)
    # The bar writes to sys.stderr, which pytest keeps on a descriptor of its own.
    altes_stderr = sys.stderr
    sys.stderr = os.fdopen(os.dup(2), "w")
    mit = Mitleser(lesen)
    try:
        yield mit
    finally:
        sys.stderr.close()
        sys.stderr = altes_stderr
        os.dup2(alt, 2)
        os.close(alt)
        mit.faden.join()


def bei_aufruf(name, tun):
    """A profile hook for this thread that does `tun()` as the module's
    function `name` is called, once."""
    def haken(_rahmen, ereignis, funktion):
        if ereignis == "c_call" and getattr(funktion, "__name__", None) == name:
            sys.setprofile(None)
            tun()
    sys.setprofile(haken)


def welt_nach(seed, n):
    w = dazodizi.World.random(seed)
    w.step(n)
    return w


def felder(w):
    return (w.generation, [getattr(w, f).tobytes() for f in FELDER])


# The other thread's call, and what of its result is compared.
ANDERE = {
    "run": lambda: dazodizi.run(seed=3, generations=3000).to_csv(),
    "ensemble": lambda: dazodizi.ensemble(3, 4, generations=800, jobs=2).to_csv(),
    "step": lambda: felder(welt_nach(3, 30000)),
}


@pytest.mark.parametrize("name", ANDERE)
def test_strg_c_beendet_nur_den_aufruf_des_hauptfadens(name):
    soll = ANDERE[name]()
    ergebnis = {}

    gesendet = threading.Event()

    def senden():
        gesendet.set()
        os.kill(os.getpid(), signal.SIGINT)

    def anderer(mit):
        # Once the main thread's call holds the model (its progress bar is
        # there), this call begins and waits for the model; as it begins, the
        # signal is sent, which only the main thread takes.
        try:
            mit.warten(b"0 of 1 runs")
            bei_aufruf(name, senden)
            ergebnis["wert"] = ANDERE[name]()
        except BaseException as fehler:  # noqa: B036 (a KeyboardInterrupt is the fault)
            ergebnis["fehler"] = fehler
        finally:
            sys.setprofile(None)
            if not gesendet.is_set():  # the main thread's call ends in any case
                senden()

    with mitgelesen() as mit:
        faden = threading.Thread(target=anderer, args=(mit,))
        faden.start()
        try:
            with pytest.raises(KeyboardInterrupt):
                dazodizi.ensemble(1, 1, generations=10**9, progress=True)
        finally:
            faden.join()
    assert "fehler" not in ergebnis, repr(ergebnis.get("fehler"))
    assert ergebnis["wert"] == soll
    # Both go on as if nothing had happened.
    assert ANDERE[name]() == soll


class StrgCBeimSchreiben:
    """Standard error for the bar that sends Ctrl+C as the bar's first
    text is written: the signal comes while tqdm's code runs."""

    def __init__(self):
        self.gesendet = False

    def write(self, text):
        if not self.gesendet:
            self.gesendet = True
            os.kill(os.getpid(), signal.SIGINT)
        return len(text)

    def flush(self):
        pass


def test_strg_c_im_balken_laesst_dessen_sperre_frei(monkeypatch):
    from tqdm import tqdm
    schreiber = StrgCBeimSchreiben()
    monkeypatch.setattr(sys, "stderr", schreiber)
    with pytest.raises(KeyboardInterrupt):
        dazodizi.ensemble(1, 1, generations=10**9, progress=True)
    assert schreiber.gesendet
    # Held by the main thread, tqdm's lock would stop every bar of another
    # thread for good.
    sperren = tqdm.get_lock().locks
    frei = []

    def nehmen():
        for sperre in sperren:
            frei.append(sperre.acquire(False))
            if frei[-1]:
                sperre.release()

    faden = threading.Thread(target=nehmen)
    faden.start()
    faden.join()
    assert frei and all(frei), frei


def kinder():
    """The processes this one has started and that are still there."""
    ids = set()
    for faden in os.listdir(f"/proc/{os.getpid()}/task"):
        with open(f"/proc/{os.getpid()}/task/{faden}/children") as datei:
            ids.update(int(i) for i in datei.read().split())
    return ids


def test_strg_c_beim_warten_auf_das_modell_laesst_den_anderen_laufen():
    # Another thread's ensemble holds the model, its workers running until
    # they are killed; the main thread's call waits for the model and ends
    # on Ctrl+C at once, while that ensemble goes on, untouched by it.
    soll = dazodizi.run(seed=3, generations=300).to_csv()
    ergebnis = {}
    begonnen = threading.Event()

    def anderer():
        try:
            dazodizi.ensemble(1, 2, generations=10**9, jobs=2, progress=True)
        except BaseException as fehler:  # noqa: B036 (a KeyboardInterrupt is the fault)
            ergebnis["fehler"] = fehler

    def senden():
        begonnen.wait()
        os.kill(os.getpid(), signal.SIGINT)

    vorher = kinder()
    with mitgelesen() as mit:
        faden = threading.Thread(target=anderer)
        faden.start()
        try:
            mit.warten(b"0 of 2 runs")
            geber = threading.Thread(target=senden)
            geber.start()
            bei_aufruf("run", begonnen.set)
            try:
                with pytest.raises(KeyboardInterrupt):
                    dazodizi.run(seed=3, generations=300)
            finally:
                sys.setprofile(None)
                begonnen.set()
                geber.join()
            assert faden.is_alive() and ergebnis == {}
        finally:
            for kind in kinder() - vorher:
                os.kill(kind, signal.SIGKILL)
            faden.join()
    assert isinstance(ergebnis["fehler"], RuntimeError)
    assert "was killed by signal 9" in str(ergebnis["fehler"])
    assert dazodizi.run(seed=3, generations=300).to_csv() == soll


def im_schritt(w, n):
    """A thread that steps w by n; starts it and returns once the step has
    begun and let the interpreter go."""
    begonnen = threading.Event()

    def stufen():
        bei_aufruf("step", begonnen.set)
        try:
            w.step(n)
        finally:
            sys.setprofile(None)

    faden = threading.Thread(target=stufen)
    faden.start()
    begonnen.wait()
    return faden


@pytest.mark.parametrize("seed", range(5))
def test_kopie_waehrend_eines_schritts_ist_vorher_oder_nachher(seed, tmp_path):
    n = 50000
    vorher = dazodizi.World.random(seed)
    nachher = vorher.copy()
    nachher.step(n)
    w = vorher.copy()
    faden = im_schritt(w, n)
    kopie, zaehlung, generation = w.copy(), w.counts(), w.generation
    w.save(tmp_path / "w.txt")
    faden.join()
    soll = {0: vorher, n: nachher}[kopie.generation]
    assert felder(kopie) == felder(soll)
    assert zaehlung in (vorher.counts(), nachher.counts()) and generation in (0, n)
    for name, welt in (("vorher.txt", vorher), ("nachher.txt", nachher)):
        welt.save(tmp_path / name)
    assert (tmp_path / "w.txt").read_text() in (
        (tmp_path / name).read_text() for name in ("vorher.txt", "nachher.txt"))
    # The copy's random source stands where its world does: both step alike.
    for welt in (kopie, soll):
        welt.step(7)
    assert felder(kopie) == felder(soll)


def test_feld_gesetzt_waehrend_eines_schritts_bleibt():
    w = dazodizi.World.random(1)
    faden = im_schritt(w, 50000)
    w.status = np.zeros((24, 80), np.uint8)
    w.sex = np.zeros((24, 80), np.uint8)
    faden.join()
    assert w.generation == 50000 and not w.status.any()
