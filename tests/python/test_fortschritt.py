"""progress=True: a tqdm bar of the runs done, on standard error in a
terminal; nothing without it, and the values the same either way."""
import pandas as pd
import pytest

import dazodizi

FAELLE = [
    (dazodizi.ensemble, dict(seed=3, runs=5, generations=400, jobs=2)),
    (dazodizi.ensemble, dict(seed=3, runs=1, generations=10)),
    (dazodizi.courses, dict(seed=3, runs=3, generations=50, until="single-culture", jobs=3)),
]


@pytest.mark.parametrize("funktion, kwargs", FAELLE)
def test_balken_der_laeufe(funktion, kwargs, capfd):
    mit = funktion(**kwargs, progress=True)
    aus, fehler = capfd.readouterr()
    assert aus == ""
    runs = kwargs["runs"]
    assert f"{runs} of {runs} runs 100%|" in fehler
    ohne = funktion(**kwargs)
    assert capfd.readouterr() == ("", "")
    pd.testing.assert_frame_equal(mit, ohne)


def test_ein_fehler_laesst_keinen_balken_offen(capfd):
    with pytest.raises(ValueError):
        dazodizi.ensemble(1, 0, progress=True)
    assert capfd.readouterr() == ("", "")
