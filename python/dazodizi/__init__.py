"""Dazodizi, a population of animals on a toroidal world of 80 by 24 cells.

run() gives the counts of a run, ensemble() the summary of many runs, as
pandas tables; World is one world whose fields are numpy arrays. They run
the model through the same code as dazodizi-sim, with its seeds: the same
seed gives the same run.
"""
# The functions live here, in Python, rather than in the extension: a
# process pool and functools.partial pickle a function by its module and
# name, and one of an extension names no module they can find it in.
from . import _bilder, _dazodizi, _fortschritt
from ._dazodizi import World, __version__

__all__ = ["World", "__version__", "courses", "ensemble", "run"]

# Shown as the package's own, in help() and repr().
World.__module__ = __name__
World.picture = _bilder.picture
World._repr_png_ = _bilder.repr_png


def _wahr_oder_falsch(wert, name):
    if not isinstance(wert, bool):
        raise TypeError(f"{name}: takes True or False (bool), not {type(wert).__name__}")
    return wert


def run(seed=None, generations=100, until=None, load=None, params=None):
    return _dazodizi.run(seed, generations, until, load, params)


def _schar(funktion, seed, runs, generations, until, load, jobs, progress, client, *teil):
    _wahr_oder_falsch(progress, "progress")
    if client is not None:
        from . import _dask
        return _dask.schar(funktion.__name__, client, seed, runs, generations, until, load, jobs,
                           progress, *teil)
    if not progress:
        return funktion(seed, runs, generations, until, load, jobs, False, None, *teil)
    with _fortschritt.Balken() as balken:
        return funktion(seed, runs, generations, until, load, jobs, False, balken.melden, *teil)


def ensemble(seed, runs, generations=100, until=None, load=None, jobs=None, progress=False,
             client=None, params=None, sweep=None):
    return _schar(_dazodizi.ensemble, seed, runs, generations, until, load, jobs, progress, client,
                  params, sweep)


def courses(seed, runs, generations=100, until=None, load=None, jobs=None, progress=False,
            client=None, params=None, sweep=None):
    return _schar(_dazodizi.courses, seed, runs, generations, until, load, jobs, progress, client,
                  params, sweep)


_AUF_DEM_CLUSTER = """
client      a distributed.Client: the runs go out to its Dask cluster in
            batches of a few hundred thousand generations each, every batch
            the runner's ensemble on a worker, and come back joined in seed
            order, equal to the same call here; a failing batch names its
            seeds. jobs is then the runner's worker processes of each batch,
            one when None: for a Dask worker of one thread on many cores."""

for _f in (run, ensemble, courses):
    _f.__doc__ = getattr(_dazodizi, _f.__name__).__doc__
    if _f is not run:
        _f.__doc__ += "\n" + _AUF_DEM_CLUSTER
del _f
