"""The package's types: Debian's mypy accepts the README's calls and reports
each wrong one on its line."""
import os
import subprocess
import sys

import pytest

GUT = """\
import functools
import os
import distributed
import numpy as np
import numpy.typing as npt
import dazodizi
w = dazodizi.World.random(7)
w.step(3)
n: int = w.generation + w.seed
kultur: npt.NDArray[np.uint8] = w.culture
w.status = np.zeros((24, 80), np.uint8)
zahlen: dict[str, int] = w.counts()
bild: npt.NDArray[np.uint8] = w.picture(scale=2)
png: bytes = w._repr_png_()
df = dazodizi.run(seed=1, generations=10, until="empty")
e = dazodizi.ensemble(1, 3, jobs=2, progress=True, load="welt.txt")
c = dazodizi.courses(None, 3, 100, "single-culture", "welt.txt", None, False)
w2: dazodizi.World = dazodizi.World.load(os.path.join("a", "b"), seed=None).copy()
version: str = dazodizi.__version__
f = functools.partial(dazodizi.run, generations=5)
def auf_dem_cluster(client: distributed.Client) -> None:
    dazodizi.courses(1, 200, 2000, client=client, progress=True)
p = dazodizi.run(2, 10, params={"max_age": 12, "start": (0, 1, 2), "foreign_males": False})
s = dazodizi.ensemble(1, 3, params={"male_draw": 20, "start": "0:1:1"},
                      sweep={"max_age": [7, 9, 11], "start": ["1:1:1", (0, 0, 1)]})
v = dazodizi.courses(1, 3, 50, sweep={"cultures": (1, 3), "foreign_males": [True, False]})
z = dazodizi.World.random(3, params={"cultures": 2, "foreign_males": "off"})
alter: int = z.params["max_age"] + z.params["cultures"]
fremde: bool = z.params["foreign_males"]
anfang: str = z.params["start"]
"""

SCHLECHT = [
    ('dazodizi.run(seed="7")', 'Argument "seed" to "run" has incompatible type "str"'),
    ("dazodizi.ensemble(1, runs=None)", 'Argument "runs" to "ensemble" has incompatible type "None"'),
    ("dazodizi.courses(1, 2, progress=1)", 'Argument "progress" to "courses" has incompatible type "int"'),
    ("dazodizi.run(steps=3)", 'Unexpected keyword argument "steps" for "run"'),
    ("dazodizi.ensemble(1)", 'Missing positional argument "runs" in call to "ensemble"'),
    ("dazodizi.World.random(1).step(1.5)", 'Argument 1 to "step" of "World" has incompatible type "float"'),
    ("dazodizi.World.load(5)", 'Argument 1 to "load" of "World" has incompatible type "int"'),
    ("n: str = dazodizi.World().generation", 'Incompatible types in assignment (expression has type "int"'),
    ('dazodizi.ensemble(1, 2, client="tcp://127.0.0.1:8786")', 'Argument "client" to "ensemble" has incompatible type "str"'),
    ("dazodizi.World().picture(scale=2.0)", 'Argument "scale" to "picture" of "World" has incompatible type "float"'),
    ('dazodizi.run(params={"max-age": 12})', 'Argument "params" to "run" has incompatible type "Dict[str, int]"; expected "Optional[Vorgaben]"'),
    ('dazodizi.World.random(params={"cultures": "2"})', 'Incompatible types (expression has type "str", TypedDict item "cultures" has type "int")'),
    ('dazodizi.ensemble(1, 2, sweep={"max_age": 7})', 'Incompatible types (expression has type "int", TypedDict item "max_age" has type'),
    ('dazodizi.courses(1, 2, sweep={"start": "1:1:1"})', 'Incompatible types (expression has type "str", TypedDict item "start" has type'),
    ('a: str = dazodizi.World().params["max_age"]', 'Incompatible types in assignment (expression has type "int"'),
]


def mypy(tmp_path, text):
    datei = tmp_path / "probe.py"
    datei.write_text(text)
    return subprocess.run(
        ["/usr/bin/python3", "-m", "mypy", "--no-incremental", "--cache-dir", os.devnull,
         "--strict", str(datei)],
        capture_output=True, text=True, cwd=tmp_path, env=dict(os.environ))


def test_richtige_aufrufe(tmp_path):
    fertig = mypy(tmp_path, GUT)
    assert fertig.returncode == 0, fertig.stdout


def test_falsche_aufrufe(tmp_path):
    text = "import dazodizi\n" + "".join(zeile + "\n" for zeile, _ in SCHLECHT)
    fertig = mypy(tmp_path, text)
    assert fertig.returncode == 1
    for nummer, (_, fehler) in enumerate(SCHLECHT, start=2):
        assert f"probe.py:{nummer}: error: {fehler}" in fertig.stdout, fertig.stdout
    assert f"Found {len(SCHLECHT)} errors in 1 file" in fertig.stdout, fertig.stdout
