"""What the tests of the Python module share: the runner, a run of it, and
its dumps cut into generations."""
import json
import os
import subprocess

import pytest

SIM = os.environ.get("DAZODIZI_SIM", "build/release/sim/dazodizi-sim")
WELTEN = os.environ.get("DAZODIZI_WELTEN", "tests/sim/welten")


def sim(*args, check=True):
    """The runner's standard output for these arguments, as text."""
    fertig = subprocess.run([SIM, "--quiet", *map(str, args)], capture_output=True, text=True)
    if check:
        assert fertig.returncode == 0, fertig.stderr
    return fertig


def generationen(dump_text):
    """A dump cut into its generations: {K: the 24 rows after "# generation K"}."""
    bloecke = {}
    for block in dump_text.split("# generation ")[1:]:
        kopf, _, zeilen = block.partition("\n")
        bloecke[int(kopf)] = zeilen
    return bloecke


def zeilen(welt, tmp_path):
    """The 24 rows of a world as save() writes them, without its comment lines."""
    datei = tmp_path / "welt.txt"
    welt.save(datei)
    return "".join(z for z in datei.read_text().splitlines(True) if not z.startswith("#"))


@pytest.fixture
def kleine_welt():
    return os.path.join(WELTEN, "kleine_welt.txt")


def ohne_zeit(attrs):
    """A table's attrs without the time its record was made, which alone
    differs between two equal calls."""
    attrs = dict(attrs)
    if "metadata" in attrs:
        attrs["metadata"] = {k: v for k, v in attrs["metadata"].items() if k != "dc:created"}
    return attrs


def vergleichbar(datensatz):
    """A provenance record without what differs between the runner's and
    Python's for the same call: the program's name, the file's, the time."""
    datensatz = json.loads(json.dumps(datensatz))
    datensatz["dazodizi:run"].pop("program")
    for name in ("url", "dc:created"):
        datensatz.pop(name)
    return datensatz


def datensatz_neben(datei):
    """The record the runner wrote beside its table `datei`."""
    return json.loads(datei.with_name(datei.name + "-metadata.json").read_text())
