"""Ctrl+C during an ensemble: KeyboardInterrupt, and no worker left."""
import os
import signal
import threading

import pytest

import dazodizi


def kinder():
    """The processes this one has started and that are still there."""
    ids = set()
    for faden in os.listdir(f"/proc/{os.getpid()}/task"):
        with open(f"/proc/{os.getpid()}/task/{faden}/children") as datei:
            ids.update(datei.read().split())
    return ids


@pytest.mark.parametrize("jobs", [1, 3])
def test_unterbrechen_beendet_jeden_arbeiter(jobs, capfd):
    vorher = kinder()
    zeitgeber = threading.Timer(1.5, os.kill, (os.getpid(), signal.SIGINT))
    zeitgeber.start()
    with pytest.raises(KeyboardInterrupt):
        dazodizi.ensemble(1, 6, generations=10**8, jobs=jobs, progress=True)
    zeitgeber.join()
    assert kinder() == vorher
    # The progress line was shown, and ended with its line.
    assert "runs done" in capfd.readouterr().err
    # The next call runs as if nothing had happened.
    assert len(dazodizi.ensemble(1, 3, generations=10, jobs=jobs)) == 3


def test_unterbrechen_eines_langen_laufs_und_schritts():
    for aufruf in (lambda: dazodizi.run(seed=1, generations=10**8),
                   lambda: dazodizi.World.random(1).step(10**8)):
        zeitgeber = threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT))
        zeitgeber.start()
        with pytest.raises(KeyboardInterrupt):
            aufruf()
        zeitgeber.join()
    w = dazodizi.World.random(1)
    w.step(5)
    assert w.generation == 5
