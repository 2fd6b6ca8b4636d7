"""The progress of an ensemble as a tqdm bar: the runs done and the time
left, a widget in a notebook (with ipywidgets), a line in a terminal."""
import signal
import threading

from tqdm.auto import tqdm


class _CtrlCDanach:
    """Ctrl+C held back while tqdm runs in the main thread and raised after
    it: raised inside tqdm, it could leave tqdm's lock held (its refresh
    takes and gives it without a finally), and a bar of another thread
    would wait for that lock forever. signal.signal handles a signal already
    there before it changes the handler, so none is lost in between."""

    def __enter__(self):
        self.alt = None
        self.gekommen = None
        if (threading.current_thread() is threading.main_thread()
                and callable(signal.getsignal(signal.SIGINT))):
            self.alt = signal.signal(signal.SIGINT, self.merken)

    def merken(self, *signal_und_rahmen):
        self.gekommen = signal_und_rahmen

    def __exit__(self, *fehler):
        if self.alt is not None:
            signal.signal(signal.SIGINT, self.alt)
            if self.gekommen is not None:
                self.alt(*self.gekommen)


class Balken:
    """A bar made at the first report, when the number of runs is known;
    closed at the end of the call, whatever its end."""

    def __init__(self):
        self.balken = None

    def __enter__(self):
        return self

    def __exit__(self, *fehler):
        if self.balken is not None:
            with _CtrlCDanach():
                self.balken.close()

    def melden(self, laeufe, generationen, alle, je_lauf):
        with _CtrlCDanach():
            self._melden(laeufe, generationen, alle, je_lauf)

    def _melden(self, laeufe, generationen, alle, je_lauf):
        if self.balken is None:
            self.balken = tqdm(total=alle, unit="run", desc=f"0 of {alle} runs",
                               bar_format="{desc} {percentage:3.0f}%|{bar}| [{elapsed}<{remaining}]")
        self.balken.set_description_str(f"{laeufe} of {alle} runs", refresh=False)
        # Between two ends of runs the bar moves by the generations done,
        # so that a few long runs show their time left too.
        teil = generationen / je_lauf if je_lauf else laeufe
        weiter = min(max(float(laeufe), teil), alle) - self.balken.n
        if weiter > 0:
            self.balken.update(weiter)
        else:
            self.balken.refresh()
