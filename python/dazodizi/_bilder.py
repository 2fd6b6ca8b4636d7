"""A World as a picture: the playing field above the culture monitor, in the
window's colours, as the runner's animation paints its frames."""
import struct
import zlib

import numpy as np

from . import _dazodizi

GROESSTER_MASSSTAB = 16


def picture(self, scale=1):
    """picture(scale=1) -> numpy.ndarray

    The world as the window shows it, the playing field above the culture
    monitor, as an RGB array of shape (488 * scale, 800 * scale, 3) and dtype
    uint8: each cell 10 by 10 pixels (times scale), a silver line at its
    right and bottom, the very frame dazodizi-sim --animation paints.
    """
    if isinstance(scale, bool) or not isinstance(scale, int):
        raise TypeError(f"scale: takes a whole number (int), not {type(scale).__name__}")
    if not 1 <= scale <= GROESSTER_MASSSTAB:
        raise ValueError(f"scale: takes a whole number from 1 to {GROESSTER_MASSSTAB}, not '{scale}'")
    rgb = _dazodizi._palette[_dazodizi._bild(self)]
    if scale > 1:
        rgb = rgb.repeat(scale, axis=0).repeat(scale, axis=1)
    return rgb


def png(rgb):
    """The bytes of a PNG of an RGB array (height, width, 3) of uint8."""
    hoehe, breite, _ = rgb.shape
    # Each row behind its filter byte 0, no filter.
    zeilen = np.concatenate([np.zeros((hoehe, 1), np.uint8), rgb.reshape(hoehe, breite * 3)], axis=1)

    def stueck(art, daten):
        return struct.pack(">I", len(daten)) + art + daten + struct.pack(">I", zlib.crc32(art + daten))

    return (b"\x89PNG\r\n\x1a\n"
            + stueck(b"IHDR", struct.pack(">IIBBBBB", breite, hoehe, 8, 2, 0, 0, 0))
            + stueck(b"IDAT", zlib.compress(zeilen.tobytes(), 6))
            + stueck(b"IEND", b""))


def repr_png(self):
    """The picture as PNG, which Jupyter shows for a World."""
    return png(picture(self))
