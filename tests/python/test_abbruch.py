"""Ctrl+C during an ensemble: KeyboardInterrupt, and no worker left."""
import contextlib
import os
import signal
import sys
import threading
import time

import pytest

import dazodizi


def kinder():
    """The processes this one has started and that are still there."""
    ids = set()
    for faden in os.listdir(f"/proc/{os.getpid()}/task"):
        with open(f"/proc/{os.getpid()}/task/{faden}/children") as datei:
            ids.update(datei.read().split())
    return ids


def fehlerausgabe():
    """What this process has written to standard error so far (capfd keeps it in a file)."""
    with open(f"/proc/{os.getpid()}/fd/2", "rb") as datei:
        return datei.read()


@contextlib.contextmanager
def strg_c_im_aufruf(name, sobald=lambda: True):
    """Ctrl+C once this thread has called the module's function `name` and
    `sobald()` holds, looked at every 10 ms for at most a minute: a profile
    hook sees the call begin, and the thread that sends the signal gets the
    interpreter only once the call has let it go, inside the call."""
    begonnen = threading.Event()

    def haken(_rahmen, ereignis, funktion):
        if ereignis == "c_call" and getattr(funktion, "__name__", None) == name:
            begonnen.set()

    def senden():
        begonnen.wait(60)
        frist = time.monotonic() + 60
        while not sobald() and time.monotonic() < frist:
            time.sleep(0.01)
        os.kill(os.getpid(), signal.SIGINT)

    geber = threading.Thread(target=senden)
    geber.start()
    sys.setprofile(haken)
    try:
        yield
    finally:
        sys.setprofile(None)
        begonnen.set()
        geber.join()


@pytest.mark.parametrize("jobs", [1, 3])
def test_unterbrechen_beendet_jeden_arbeiter(jobs, capfd):
    vorher = kinder()
    # The signal comes once the progress bar is there.
    with strg_c_im_aufruf("ensemble", lambda: b"0 of 6 runs" in fehlerausgabe()):
        with pytest.raises(KeyboardInterrupt):
            dazodizi.ensemble(1, 6, generations=10**8, jobs=jobs, progress=True)
    assert kinder() == vorher
    # The progress bar was shown, and closed with its line.
    fehler = capfd.readouterr().err
    assert "0 of 6 runs" in fehler and fehler.endswith("\n")
    # The next call runs as if nothing had happened.
    assert len(dazodizi.ensemble(1, 3, generations=10, jobs=jobs)) == 3


def test_unterbrechen_eines_langen_laufs_und_schritts():
    w = dazodizi.World.random(1)
    for name, aufruf in (("run", lambda: dazodizi.run(seed=1, generations=10**8)),
                         ("step", lambda: w.step(10**8))):
        with strg_c_im_aufruf(name):
            with pytest.raises(KeyboardInterrupt):
                aufruf()
    w = dazodizi.World.random(1)
    w.step(5)
    assert w.generation == 5
