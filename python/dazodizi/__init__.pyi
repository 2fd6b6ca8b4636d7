# The types of the package, for editors and mypy.
import os
from typing import Literal, TypedDict

import numpy as np
import numpy.typing as npt
import pandas as pd  # type: ignore[import]  # Debian's pandas has no types of its own
from distributed import Client

__version__: str

Pfad = str | bytes | os.PathLike[str] | os.PathLike[bytes]
# 'cultures<=K' (K from 0 to 8), 'single-culture' or 'empty'
Bis = str

# The rules' parameters given, by Python's names, as params= takes them.
class Vorgaben(TypedDict, total=False):
    max_age: int
    male_draw: int
    start: str | tuple[int, int, int] | list[int]  # 'E:Y:A' or three ints
    cultures: int
    foreign_males: bool | Literal["on", "off"]

# Every value of each parameter swept, as sweep= takes them: a list or a
# tuple (a str would be taken for one value).
class Achsen(TypedDict, total=False):
    max_age: list[int] | tuple[int, ...]
    male_draw: list[int] | tuple[int, ...]
    start: list[str | tuple[int, int, int]] | tuple[str | tuple[int, int, int], ...]
    cultures: list[int] | tuple[int, ...]
    foreign_males: list[bool] | tuple[bool, ...]

# All five as World.params gives them.
class Parameter(TypedDict):
    max_age: int
    male_draw: int
    start: str
    cultures: int
    foreign_males: bool

def run(seed: int | None = ..., generations: int = ..., until: Bis | None = ...,
        load: Pfad | World | None = ..., params: Vorgaben | None = ...) -> pd.DataFrame: ...
def ensemble(seed: int | None, runs: int, generations: int = ..., until: Bis | None = ...,
             load: Pfad | World | None = ..., jobs: int | None = ...,
             progress: bool = ..., client: Client | None = ..., params: Vorgaben | None = ...,
             sweep: Achsen | None = ...) -> pd.DataFrame: ...

def courses(seed: int | None, runs: int, generations: int = ..., until: Bis | None = ...,
            load: Pfad | World | None = ..., jobs: int | None = ...,
            progress: bool = ..., client: Client | None = ..., params: Vorgaben | None = ...,
            sweep: Achsen | None = ...) -> pd.DataFrame: ...

class World:
    def __init__(self, seed: int | None = ...) -> None: ...
    @staticmethod
    def random(seed: int | None = ..., params: Vorgaben | None = ...) -> World: ...
    @staticmethod
    def load(path: Pfad, seed: int | None = ...) -> World: ...
    def save(self, path: Pfad) -> None: ...
    def step(self, n: int = ...) -> None: ...
    @property
    def params(self) -> Parameter: ...
    @property
    def generation(self) -> int: ...
    @property
    def seed(self) -> int: ...
    def copy(self) -> World: ...
    def __copy__(self) -> World: ...
    def __deepcopy__(self, memo: object) -> World: ...
    def counts(self) -> dict[str, int]: ...
    def picture(self, scale: int = ...) -> npt.NDArray[np.uint8]: ...
    def _repr_png_(self) -> bytes: ...
    status: npt.NDArray[np.uint8]
    age: npt.NDArray[np.uint8]
    sex: npt.NDArray[np.uint8]
    culture: npt.NDArray[np.uint8]
    power: npt.NDArray[np.uint8]
