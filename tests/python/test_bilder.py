"""A World as a picture: the window's colours for each kind of cell, the
runner's animation frame, and the PNG Jupyter shows."""
import io

import numpy as np
import pytest
from PIL import Image

import dazodizi
from conftest import sim

# The colours of the window's legend, as the README's table names them.
WEISS, SILBER = (255, 255, 255), (192, 192, 192)
FARBEN = {"green": (0, 128, 0), "lime": (0, 255, 0), "red": (255, 0, 0), "fuchsia": (255, 0, 255),
          "maroon": (128, 0, 0), "olive": (128, 128, 0), "navy": (0, 0, 128), "purple": (128, 0, 128),
          "teal": (0, 128, 128), "yellow": (255, 255, 0), "white": WEISS}

ZELLEN = [
    # status, sex, culture: playing field, culture monitor
    (2, 1, 1, "green", "maroon"),
    (1, 1, 2, "lime", "green"),
    (2, 2, 3, "red", "olive"),
    (1, 2, 4, "fuchsia", "navy"),
    (2, 1, 5, "green", "purple"),
    (2, 1, 6, "green", "teal"),
    (2, 1, 7, "green", "red"),
    (2, 1, 8, "green", "lime"),
    (2, 1, 9, "green", "yellow"),
    (0, 0, 0, "white", "white"),
]


@pytest.mark.parametrize("status, sex, culture, oben, unten", ZELLEN)
@pytest.mark.parametrize("zeile, spalte", [(0, 0), (23, 79), (5, 40)])
def test_farben_der_zellen(status, sex, culture, oben, unten, zeile, spalte):
    w = dazodizi.World(seed=1)
    w.status[zeile, spalte], w.sex[zeile, spalte], w.culture[zeile, spalte] = status, sex, culture
    w.power[zeile, spalte] = 0 if status == 0 else 4
    bild = w.picture()
    assert bild.shape == (488, 800, 3) and bild.dtype == np.uint8
    y, x = zeile * 10, spalte * 10
    for versatz, farbe in ((0, oben), (248, unten)):
        zelle = bild[versatz + y:versatz + y + 10, x:x + 10]
        assert (zelle[:9, :9] == FARBEN[farbe]).all()
        # the grid's line at the cell's right and bottom
        assert (zelle[9] == SILBER).all() and (zelle[:, 9] == SILBER).all()
    # between the two grids
    assert (bild[240:248] == WEISS).all()


def test_wie_das_bild_der_animation(tmp_path):
    gif = tmp_path / "lauf.gif"
    sim("--seed", 7, "--generations", 0, "--animation", gif)
    erwartet = np.asarray(Image.open(gif).convert("RGB"))
    np.testing.assert_array_equal(dazodizi.World.random(7).picture(), erwartet)


@pytest.mark.parametrize("scale", [1, 3])
def test_png_fuer_jupyter(scale):
    w = dazodizi.World.random(3)
    w.step(20)
    if scale == 1:
        gelesen = np.asarray(Image.open(io.BytesIO(w._repr_png_())))
        np.testing.assert_array_equal(gelesen, w.picture())
    gross = w.picture(scale=scale)
    assert gross.shape == (488 * scale, 800 * scale, 3)
    np.testing.assert_array_equal(gross[::scale, ::scale], w.picture())


@pytest.mark.parametrize("scale, art, worte", [
    (0, ValueError, "scale: takes a whole number from 1 to 16, not '0'"),
    (17, ValueError, "scale: takes a whole number from 1 to 16"),
    (1.5, TypeError, "scale: takes a whole number (int), not float"),
    (None, TypeError, "scale: takes a whole number (int), not NoneType"),
    (True, TypeError, "not bool"),
])
def test_falscher_massstab(scale, art, worte):
    with pytest.raises(art) as fehler:
        dazodizi.World.random(1).picture(scale=scale)
    assert worte in str(fehler.value)
