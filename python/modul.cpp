// The Python module dazodizi: runs, ensembles and worlds of the model as
// pandas tables and numpy arrays, through the runner's own code. The
// arguments become the runner's request (auftrag.h), so that their limits
// and messages are the runner's; long calls run without the GIL and end on
// Ctrl+C with KeyboardInterrupt. Python takes signals on its main thread
// only, so Ctrl+C ends the main thread's call alone: each call has a stop
// flag of its own, never the runner's, which is for the whole process.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "aufruf/zahl.h"
#include "auftrag/auftrag.h"
#include "bilder/animation.h"
#include "dateien/beschreibung.h"
#include "dateien/weltdatei.h"
#include "ensemble/ensemble.h"
#include "ensemble/gezaehlt.h"
#include "ensemble/lauf.h"
#include "ensemble/sammler.h"
#include "ensemble/start.h"
#include "ensemble/verbinden.h"
#include "herkunft/herkunft.h"
#include "python/welt.h"
#include "treiber/treiber.h"
#include "zaehlen/bilanz.h"
#include "zaehlen/zaehlung.h"

namespace py = pybind11;
using namespace dezezorizari;
using aufruf::Fehler;

namespace {

// The fields of a World by their Python names, with the file's names.
struct Feld {
    const char* name;
    const char* imDatei;
    std::size_t versatz;
    const char* doc;
};
constexpr std::array<Feld, 5> FELDER = {{
    {"status", "STATUS", offsetof(DAROZA, STATUS),
     "STATUS of every cell: 0 empty, 1 young, 2 adult"},
    {"age", "ALTER", offsetof(DAROZA, ALTER), "ALTER of every cell, the generations it has lived"},
    {"sex", "GESCHLECHT", offsetof(DAROZA, GESCHLECHT),
     "GESCHLECHT of every cell: 1 female, 2 male, 0 empty"},
    {"culture", "KULTUR", offsetof(DAROZA, KULTUR), "KULTUR of every cell: 1 to 9, 0 empty"},
    {"power", "MACHT", offsetof(DAROZA, MACHT), "MACHT of every cell: 1 to 9, 0 empty"},
}};

// A cell of a World the rules cannot run on, as numpy indexes it and by the
// names of World's fields: "the world: culture[4, 10] is 10, outside 1..9
// for a living cell". Nothing for an error of another kind.
std::optional<std::string> zellWorte(const Fehler& f) {
    using G = Fehler::Grund;
    if (!f.datei.empty() || !f.reihe || !f.spalte) return std::nullopt;
    const std::string stelle =
        "[" + std::to_string(*f.reihe - 1) + ", " + std::to_string(*f.spalte - 1) + "]";
    const std::string vorn = "the world: ";
    if (f.grund == G::LeerMitWerten)
        return vorn + "status" + stelle + " is 0, an empty cell, whose sex, culture and power " +
               "must be 0 (the cell is status:age:sex:culture:power " + f.wert + ")";
    if ((f.grund != G::FeldAusserhalb && f.grund != G::FeldAusserhalbLebend) || !f.bereich)
        return std::nullopt;
    const auto feld = std::find_if(FELDER.begin(), FELDER.end(),
                                   [&f](const Feld& d) { return f.feld == d.imDatei; });
    if (feld == FELDER.end()) return std::nullopt;
    return vorn + feld->name + stelle + " is " + std::to_string(f.zahl) + ", outside " +
           std::to_string(f.bereich->von) + ".." + std::to_string(f.bereich->bis) +
           (f.grund == G::FeldAusserhalbLebend ? " for a living cell" : "");
}

// A file that cannot be read or written, by the error number Python's own
// OSError takes, whose subclass then names the cause (FileNotFoundError,
// PermissionError, IsADirectoryError); 0 for an error of another kind.
int fehlerNummer(const Fehler& f) {
    using G = Fehler::Grund;
    switch (f.grund) {
    case G::NichtLesbar:
    case G::NichtSchreibbar:
        return f.systemfehler;
    case G::Verzeichnis:
    case G::SchreibVerzeichnis:
        return EISDIR;
    default:
        return 0;
    }
}

// The runner's error as Python's: bad input ValueError, an interrupt
// KeyboardInterrupt, a file not written OSError, a worker that failed
// RuntimeError.
// Worded as Python names the arguments: "runs", where the runner says "--runs".
[[noreturn]] void werfen(const Fehler& f, bool schreiben = false) {
    const std::string text = zellWorte(f).value_or(aufruf::worte(f, aufruf::Stimme::Python));
    if (const int nummer = fehlerNummer(f); nummer != 0) {
        // As Python's own: "[Errno 2] No such file or directory: 'w.txt'".
        const std::string vorn = f.pfad + ": ";
        const std::size_t nach = text.find(vorn);
        py::object fehler = py::handle(PyExc_OSError)(
            nummer, nach == std::string::npos ? text : text.substr(nach + vorn.size()), f.pfad);
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(fehler.ptr())), fehler.ptr());
        throw py::error_already_set();
    }
    if (f.status == aufruf::FALSCH) throw py::value_error(text);
    if (f.status == aufruf::ABGEBROCHEN || schreiben) {
        PyErr_SetString(f.status == aufruf::ABGEBROCHEN ? PyExc_KeyboardInterrupt : PyExc_OSError,
                        text.c_str());
        throw py::error_already_set();
    }
    throw std::runtime_error(text);
}

std::string typName(py::handle wert) {
    return py::str(py::type::handle_of(wert).attr("__name__"));
}

// A whole number: an int (or any integer type with __index__, not a bool);
// its range the request checks. One past 64 bits keeps its digits for the
// message.
aufruf::Zahl ganz(py::handle wert, const char* name) {
    if (PyBool_Check(wert.ptr()) || !PyIndex_Check(wert.ptr()))
        throw py::type_error(std::string(name) + ": takes a whole number (int), not " +
                             typName(wert));
    const auto zahl = py::reinterpret_steal<py::object>(PyNumber_Index(wert.ptr()));
    if (!zahl) throw py::error_already_set();
    const unsigned long long v = PyLong_AsUnsignedLongLong(zahl.ptr());
    if (v == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        return {std::nullopt, py::str(zahl).cast<std::string>()};
    }
    return aufruf::Zahl::von(v);
}

// The number, where it lies in `bereich`; ValueError otherwise.
std::uint64_t ganzIn(py::handle wert, const char* name, aufruf::Bereich bereich) {
    auto gelesen = aufruf::imBereich(ganz(wert, name), bereich, name);
    if (auto* f = std::get_if<Fehler>(&gelesen)) werfen(*f);
    return std::get<std::uint64_t>(gelesen);
}

// `oder`: what else the argument takes, for the message.
std::string pfad(py::handle wert, const char* name, const char* oder = "") {
    if (!py::isinstance<py::str>(wert) && !py::isinstance<py::bytes>(wert) &&
        !py::hasattr(wert, "__fspath__"))
        throw py::type_error(std::string(name) + ": takes a path (str or os.PathLike)" + oder +
                             ", not " + typName(wert));
    auto text = py::module_::import("os").attr("fsdecode")(wert).cast<std::string>();
    if (auto f = auftrag::dateiName(text, name)) werfen(*f);
    return text;
}

// A parameter's value from Python as the text the request reads: an int
// for a number, "E:Y:A" or three ints for start, a bool or "on"/"off" for
// foreign_males.
std::string parameterText(const std::string& argument, const std::string& name, py::handle wert) {
    const auto wer = parameterPythonNamens(name);
    const auto art = [&](const char* was) {
        return py::type_error(argument + ": " + name + " takes " + was + ", not " + typName(wert));
    };
    if (!wer) return name; // the request names what is unknown
    switch (*wer) {
    case ParameterName::Start:
        if (py::isinstance<py::str>(wert)) return wert.cast<std::string>();
        if (py::isinstance<py::tuple>(wert) || py::isinstance<py::list>(wert)) {
            const auto folge = py::reinterpret_borrow<py::sequence>(wert);
            std::string text;
            for (const py::handle teil : folge) {
                if (!py::isinstance<py::int_>(teil) || py::isinstance<py::bool_>(teil))
                    throw art("a str 'E:Y:A' or three ints");
                text += (text.empty() ? "" : ":") + py::str(teil).cast<std::string>();
            }
            return text;
        }
        throw art("a str 'E:Y:A' or three ints");
    case ParameterName::FremdeMaennchen:
        if (py::isinstance<py::bool_>(wert)) return wert.cast<bool>() ? "on" : "off";
        if (py::isinstance<py::str>(wert)) return wert.cast<std::string>();
        throw art("a bool");
    default:
        if (!py::isinstance<py::int_>(wert) || py::isinstance<py::bool_>(wert)) throw art("an int");
        return py::str(wert).cast<std::string>();
    }
}

// params={"max_age": 12} and sweep={"cultures": [2, 9]} for the request.
void versuchVon(py::handle params, py::handle sweep, auftrag::VersuchsEingabe& e) {
    e.python = true;
    const auto woerterbuch = [](py::handle d, const char* argument, const char* beispiel) {
        if (!py::isinstance<py::dict>(d))
            throw py::type_error(std::string(argument) + ": takes a dict such as " + beispiel +
                                 ", not " + typName(d));
        for (const auto [schluessel, wert] : py::reinterpret_borrow<py::dict>(d))
            if (!py::isinstance<py::str>(schluessel))
                throw py::type_error(std::string(argument) +
                                     ": takes parameter names as str, not " + typName(schluessel));
        return py::reinterpret_borrow<py::dict>(d);
    };
    if (params && !params.is_none())
        for (const auto [name, wert] : woerterbuch(params, "params", "{'max_age': 12}")) {
            const auto n = name.cast<std::string>();
            e.parameter.emplace_back(n, parameterText("params", n, wert));
        }
    if (sweep && !sweep.is_none())
        for (const auto [name, werte] : woerterbuch(sweep, "sweep", "{'max_age': [7, 9, 11]}")) {
            const auto n = name.cast<std::string>();
            if (!py::isinstance<py::list>(werte) && !py::isinstance<py::tuple>(werte))
                throw py::type_error("sweep: " + n + " takes a list of values, not " +
                                     typName(werte));
            std::vector<std::string> texte;
            for (const py::handle wert : py::reinterpret_borrow<py::sequence>(werte))
                texte.push_back(parameterText("sweep", n, wert));
            e.sweep.emplace_back(n, std::move(texte));
        }
}

// A parameter's value as Python sees it: an int, start as "1:1:1",
// foreign_males as a bool.
py::object pythonWert(const Parameter& p, ParameterName wer) {
    if (wer == ParameterName::Start) return py::str(wertText(p, wer));
    if (wer == ParameterName::FremdeMaennchen) return py::bool_(p.fremdeMaennchen);
    return py::int_(std::stoi(wertText(p, wer)));
}

// The parameters as Python sees them: {"max_age": 9, ..., "start": "1:1:1",
// "foreign_males": True}.
py::dict parameterDict(const Parameter& p) {
    py::dict d;
    for (const ParameterArt& a : PARAMETER)
        d[py::str(std::string(a.pythonName))] = pythonWert(p, a.wer);
    return d;
}

// The arguments as the runner's request: their types checked here, their
// values by the request. Only generations and runs have no None; the
// request's defaults stand for the others.
auftrag::Auftrag auftragVon(py::handle seed, py::handle generations, py::handle runs,
                            py::handle jobs, py::handle until, py::handle load,
                            bool progress = false, py::handle params = {}, py::handle sweep = {}) {
    auftrag::Eingabe e;
    versuchVon(params, sweep, e.versuch);
    if (!seed.is_none()) e.saat = ganz(seed, "seed");
    e.generationen = ganz(generations, "generations");
    if (runs) e.laeufe = ganz(runs, "runs");
    if (jobs && !jobs.is_none()) e.jobs = ganz(jobs, "jobs");
    if (!until.is_none()) {
        if (!py::isinstance<py::str>(until))
            throw py::type_error("until: takes a str such as 'single-culture', not " +
                                 typName(until));
        e.bis = until.cast<std::string>();
    }
    if (!load.is_none()) e.laden = pfad(load, "load", " or a World");
    e.fortschritt = progress;
    auto gebaut = auftrag::bauen(e);
    if (auto* f = std::get_if<Fehler>(&gebaut)) werfen(*f);
    return std::get<auftrag::Auftrag>(gebaut);
}

std::unique_lock<std::timed_mutex> gesperrt(const modul::Welt& w);

// A World handed over as load= rather than a path; null for anything else.
const modul::Welt* alsWelt(py::handle load) {
    return py::isinstance<modul::Welt>(load) ? &load.cast<const modul::Welt&>() : nullptr;
}

// Where the runs start: a random population, the world file `o` names, or
// the World handed over, each with its generation and random state as the
// runner's --load takes a kept world. `eigeneSaat`: the runs draw from
// seeds, not on from the state.
sim::Start startVon(auftrag::Auftrag& o, const modul::Welt* welt, bool eigeneSaat) {
    std::optional<weltdatei::Inhalt> inhalt;
    std::string name = "the world";
    if (welt != nullptr) {
        const auto l = gesperrt(*welt);
        if (auto f = weltdatei::pruefen(welt->raum, name)) werfen(*f);
        inhalt = welt->inhalt();
    } else if (!o.laden.empty()) {
        auto gelesen = weltdatei::laden(o.laden);
        if (auto* f = std::get_if<Fehler>(&gelesen)) werfen(*f);
        inhalt = std::get<weltdatei::Inhalt>(gelesen);
        name = o.laden;
    }
    if (!inhalt) return {};
    // The world's parameters become the runs'.
    if (inhalt->kopf.parameter)
        if (auto f = o.versuch.geladen(*inhalt->kopf.parameter, name, "params")) werfen(*f);
    auto gestartet = sim::startVon(*inhalt, eigeneSaat, o.generationen, name);
    if (auto* f = std::get_if<Fehler>(&gestartet)) werfen(*f);
    return std::get<sim::Start>(std::move(gestartet));
}

// The five parameter columns a table begins with where params or sweep are
// given: the point of the sweep each row belongs to, the values by point.
class Parameterspalten {
public:
    explicit Parameterspalten(std::vector<Parameter> punkte) : punkte_(std::move(punkte)) {}

    // `anzahl` rows of the point `punkt`.
    void zeilen(std::size_t anzahl, std::uint32_t punkt) {
        welche_.resize(welche_.size() + anzahl, punkt);
    }
    // A row by the five values its line begins with, "9,15,1:1:1,9,on,...";
    // what follows them. The rows of a run come together, so the point of
    // the row before is looked at first.
    std::string_view zeile(std::string_view text) {
        std::size_t anfang = 0;
        for (std::size_t i = 0; i < PARAMETER_ANZAHL; ++i) anfang = text.find(',', anfang) + 1;
        const std::string_view vorn = text.substr(0, anfang);
        if (vorn != letzte_) {
            const auto p = std::find_if(punkte_.begin(), punkte_.end(),
                                        [&](const Parameter& q) { return spalten(q) == vorn; });
            if (p == punkte_.end())
                throw std::runtime_error("a row of parameters that are no point of the sweep: " +
                                         std::string(vorn));
            letzter_ = static_cast<std::uint32_t>(p - punkte_.begin());
            letzte_ = vorn;
        }
        welche_.push_back(letzter_);
        return text.substr(anfang);
    }
    // Numbers as int64, start as str, foreign_males as bool.
    void eintragen(py::dict& daten) const {
        const auto np = py::module_::import("numpy");
        py::array_t<std::uint32_t> welche(static_cast<py::ssize_t>(welche_.size()));
        std::copy(welche_.begin(), welche_.end(), welche.mutable_data());
        for (const ParameterArt& a : PARAMETER) {
            py::list werte;
            for (const Parameter& p : punkte_) werte.append(pythonWert(p, a.wer));
            const char* typ = a.wer == ParameterName::Start             ? "object"
                              : a.wer == ParameterName::FremdeMaennchen ? "bool"
                                                                        : "int64";
            daten[py::str(std::string(a.pythonName))] =
                np.attr("array")(werte, py::arg("dtype") = typ).attr("take")(welche);
        }
    }

private:
    std::vector<Parameter> punkte_;
    std::vector<std::uint32_t> welche_;
    std::string letzte_;
    std::uint32_t letzter_ = 0;
};

std::optional<Parameterspalten> parameterspalten(const auftrag::Auftrag& o) {
    if (!o.versuch.an()) return std::nullopt;
    return Parameterspalten(o.versuch.punkte());
}

// Runs `arbeit(halt)` on a thread of its own under the model's lock,
// without the GIL, while this thread looks for signals: Ctrl+C sets this
// call's flag `halt`, which ends the wait for the lock, the runs and their
// workers, and raises KeyboardInterrupt here. Off the main thread no signal
// comes, and the call runs to its end. `beimWarten` is called with the GIL
// between two looks.
template <class Arbeit>
void imHintergrund(Arbeit&& arbeit, const std::function<void()>& beimWarten = {}) {
    std::exception_ptr ausnahme, beimWartenFehler;
    bool unterbrochen = false;
    std::atomic<bool> halt{false};
    {
        const py::gil_scoped_release ohneGil;
        std::mutex m;
        std::condition_variable fertigMeldung;
        bool fertig = false;
        std::thread faden([&] {
            try {
                const treiber::Zugang zugang([&] { return !halt.load(); });
                if (zugang.offen()) arbeit(halt);
            } catch (...) {
                ausnahme = std::current_exception();
            }
            const std::lock_guard l(m);
            fertig = true;
            fertigMeldung.notify_all();
        });
        std::unique_lock l(m);
        while (!fertigMeldung.wait_for(l, treiber::Zugang::WARTEN, [&] { return fertig; })) {
            l.unlock();
            {
                const py::gil_scoped_acquire mitGil;
                if (!unterbrochen && PyErr_CheckSignals() != 0) {
                    unterbrochen = true;
                    halt.store(true);
                }
                // A signal may come while Python runs `beimWarten` and raise
                // there: the call ends as for one found by the look above,
                // once the work has stopped.
                if (!unterbrochen && beimWarten) {
                    try {
                        beimWarten();
                    } catch (...) {
                        beimWartenFehler = std::current_exception();
                        unterbrochen = true;
                        halt.store(true);
                    }
                }
            }
            l.lock();
        }
        l.unlock();
        faden.join();
    }
    if (beimWartenFehler) std::rethrow_exception(beimWartenFehler);
    if (unterbrochen) throw py::error_already_set();
    if (ausnahme) std::rethrow_exception(ausnahme);
}

std::vector<std::string> spalten(const char* kopf) {
    std::vector<std::string> namen(1);
    for (const char* c = kopf; *c != '\0' && *c != '\n'; ++c) {
        if (*c == ',')
            namen.emplace_back();
        else
            namen.back() += *c;
    }
    return namen;
}

// The record the runner writes beside a table with the header `kopf`, as
// the dict of its JSON, for a DataFrame's attrs["metadata"].
py::object herkunftVon(const auftrag::Auftrag& o, std::optional<std::uint64_t> saat,
                       const char* kopf) {
    herkunft::Herkunft h = herkunft::fuer(o, saat, sim::fingerabdruck(o.laden), "dazodizi",
                                          DAZODIZI_VERSION, std::time(nullptr));
    h.spalten = herkunft::spalten(
        ((o.versuch.an() ? dezezorizari::spaltenKopf() : std::string()) + kopf).c_str());
    return py::module_::import("json").attr("loads")(herkunft::schreiben(h));
}

// The header of the table of "ensemble" (the runner's --summary) or
// "courses" (--runs N --stats), after the parameter columns.
std::string kopfVon(const std::string& funktion) {
    if (funktion == "ensemble") return sim::Bilanz::csvKopf();
    if (funktion == "courses") return "seed," + std::string(sim::Zaehlung::csvKopf());
    throw std::invalid_argument("no table of " + funktion);
}

py::object run(const py::object& seed, const py::object& generations, const py::object& until,
               const py::object& load, const py::object& params) {
    const modul::Welt* gegeben = alsWelt(load);
    auftrag::Auftrag o = auftragVon(seed, generations, {}, {}, until,
                                    gegeben != nullptr ? py::none() : load, false, params);
    const sim::Start start = startVon(o, gegeben, o.saat.has_value());
    const Parameter p = o.versuch.punkte().front();
    const std::uint64_t saat = o.ersteSaat();
    constexpr std::size_t SPALTEN_ZAHL = 1 + sim::STUFENFELDER.size() + KULTUREN;
    std::array<std::vector<std::int64_t>, SPALTEN_ZAHL> werte;
    for (auto& w : werte) w.reserve(std::min<std::uint64_t>(o.generationen, 1 << 20) + 1);
    bool fertig = true;
    imHintergrund([&](const std::atomic<bool>& halt) {
        Mt19937Quelle q = start.quelle ? *start.quelle : Mt19937Quelle(saat);
        fertig = sim::gezaehltLaufen(
            start.welt(), o.generationen, o.bisKulturen, p, q,
            [&](std::uint64_t g, const sim::Zaehlung& z) {
                werte[0].push_back(static_cast<std::int64_t>(start.generation + g));
                for (std::size_t i = 0; i < sim::STUFENFELDER.size(); ++i)
                    werte[1 + i].push_back(z.*sim::STUFENFELDER[i].wert);
                for (int k = 1; k <= KULTUREN; ++k)
                    werte[sim::STUFENFELDER.size() + static_cast<std::size_t>(k)].push_back(
                        z.kultur[k]);
            },
            halt);
    });
    if (!fertig) werfen({aufruf::ABGEBROCHEN, {}});
    const auto namen = spalten(sim::Zaehlung::csvKopf());
    py::dict daten;
    if (o.versuch.an()) {
        Parameterspalten ps({p});
        ps.zeilen(werte[0].size(), 0);
        ps.eintragen(daten);
    }
    for (std::size_t i = 0; i < SPALTEN_ZAHL; ++i) {
        py::array_t<std::int64_t> a(static_cast<py::ssize_t>(werte[i].size()));
        std::copy(werte[i].begin(), werte[i].end(), a.mutable_data());
        daten[py::str(namen[i])] = a;
    }
    py::object df = py::module_::import("pandas").attr("DataFrame")(daten);
    const std::optional<std::uint64_t> gesaet =
        start.quelle ? std::nullopt : std::optional<std::uint64_t>(saat);
    df.attr("attrs")["seed"] = gesaet ? py::object(py::int_(saat)) : py::object(py::none());
    df.attr("attrs")["metadata"] = herkunftVon(o, gesaet, sim::Zaehlung::csvKopf());
    return df;
}

// The summary rows as columns: the seed, and the rest with -1 where a
// generation never came.
class Bilanzspalten {
public:
    Bilanzspalten(std::uint64_t laeufe, std::optional<Parameterspalten> parameter)
        : namen_(spalten(sim::Bilanz::csvKopf())), parameter_(std::move(parameter)) {
        saaten_.reserve(laeufe);
        werte_.resize(namen_.size() - 1);
        for (auto& w : werte_) w.reserve(laeufe);
    }
    // A row as Bilanz::csvZeile writes it, after the parameter columns
    // where there are.
    void zeile(std::string_view text) {
        if (parameter_) text = parameter_->zeile(text);
        const char* c = text.data();
        const char* ende = c + text.size();
        c = std::from_chars(c, ende, saaten_.emplace_back()).ptr;
        for (auto& w : werte_) {
            std::int64_t& wert = w.emplace_back(-1);
            if (c != ende && *c == ',') ++c;
            if (c != ende && *c >= '0' && *c <= '9') c = std::from_chars(c, ende, wert).ptr;
        }
    }
    // A DataFrame of nullable integers: seed UInt64, the rest Int64.
    py::object tabelle() const {
        const auto arrays = py::module_::import("pandas").attr("arrays");
        const auto keine = py::module_::import("numpy").attr("zeros");
        const auto n = static_cast<py::ssize_t>(saaten_.size());
        py::dict daten;
        if (parameter_) parameter_->eintragen(daten);
        py::array_t<std::uint64_t> saaten(n);
        std::copy(saaten_.begin(), saaten_.end(), saaten.mutable_data());
        daten[py::str(namen_[0])] =
            arrays.attr("IntegerArray")(saaten, keine(n, py::arg("dtype") = "bool"));
        for (std::size_t i = 0; i < werte_.size(); ++i) {
            py::array_t<std::int64_t> werte(n);
            py::array_t<bool> fehlt(n);
            for (py::ssize_t k = 0; k < n; ++k) {
                const std::int64_t w = werte_[i][static_cast<std::size_t>(k)];
                werte.mutable_data()[k] = w < 0 ? 0 : w;
                fehlt.mutable_data()[k] = w < 0;
            }
            daten[py::str(namen_[i + 1])] = arrays.attr("IntegerArray")(werte, fehlt);
        }
        return py::module_::import("pandas").attr("DataFrame")(daten);
    }

private:
    std::vector<std::string> namen_;
    std::optional<Parameterspalten> parameter_; // where the table has them
    std::vector<std::uint64_t> saaten_;
    std::vector<std::vector<std::int64_t>> werte_;
};

// The counts of every generation of every run as columns, from the lines
// "seed,generation,..." of --runs N --stats, after the parameter columns
// where there are: the seed as uint64, the generation as uint32 (uint64
// past it), the counts of at most 1920 cells as uint16.
class Verlaufspalten {
public:
    Verlaufspalten(std::uint64_t zeilen, std::optional<Parameterspalten> parameter)
        : namen_(spalten(sim::Zaehlung::csvKopf())), parameter_(std::move(parameter)) {
        const auto vorab = static_cast<std::size_t>(std::min<std::uint64_t>(zeilen, 1 << 22));
        saaten_.reserve(vorab);
        generationen_.reserve(vorab);
        for (auto& z : zahlen_) z.reserve(vorab);
    }
    // Whole lines, as the Sammler hands them on.
    void text(std::string_view stueck) {
        const char* c = stueck.data();
        const char* ende = c + stueck.size();
        while (c != ende) {
            if (parameter_) {
                const std::string_view rest =
                    parameter_->zeile({c, static_cast<std::size_t>(ende - c)});
                c = rest.data();
            }
            c = std::from_chars(c, ende, saaten_.emplace_back()).ptr + 1;
            c = std::from_chars(c, ende, generationen_.emplace_back()).ptr;
            for (auto& z : zahlen_) c = std::from_chars(c + 1, ende, z.emplace_back()).ptr;
            while (c != ende && *c++ != '\n') {
            }
        }
    }
    py::object tabelle() const {
        py::dict daten;
        if (parameter_) parameter_->eintragen(daten);
        daten["seed"] = spalte(saaten_);
        const bool weit = !generationen_.empty() &&
                          *std::max_element(generationen_.begin(), generationen_.end()) >
                              std::numeric_limits<std::uint32_t>::max();
        if (weit)
            daten[py::str(namen_[0])] = spalte(generationen_);
        else
            daten[py::str(namen_[0])] = spalte<std::uint32_t>(generationen_);
        for (std::size_t i = 0; i < zahlen_.size(); ++i)
            daten[py::str(namen_[i + 1])] = spalte(zahlen_[i]);
        return py::module_::import("pandas").attr("DataFrame")(daten, py::arg("copy") = false);
    }

private:
    template <class Ziel, class T> static py::array_t<Ziel> spalte(const std::vector<T>& werte) {
        py::array_t<Ziel> a(static_cast<py::ssize_t>(werte.size()));
        std::copy(werte.begin(), werte.end(), a.mutable_data());
        return a;
    }
    template <class T> static py::array_t<T> spalte(const std::vector<T>& werte) {
        return spalte<T, T>(werte);
    }

    std::vector<std::string> namen_;
    std::optional<Parameterspalten> parameter_; // where the table has them
    std::vector<std::uint64_t> saaten_, generationen_;
    std::array<std::vector<std::uint16_t>, sim::STUFENFELDER.size() + KULTUREN> zahlen_;
};

// The runs of an ensemble through the runner's workers: the summary rows to
// `bilanz`, and the counts to `zeilen` where it is given.
void scharLaufen(const py::object& seed, const py::object& runs, const py::object& generations,
                 const py::object& until, const py::object& load, const py::object& jobs,
                 bool progress, const py::object& melden, const py::object& params,
                 const py::object& sweep, const sim::Sammler::Zeilenziel& zeilen,
                 const std::function<void(const auftrag::Auftrag&)>& vorab,
                 const sim::Sammler::Bilanzziel& bilanz, std::uint64_t& saat) {
    const modul::Welt* gegeben = alsWelt(load);
    auftrag::Auftrag o =
        auftragVon(seed, generations, runs, jobs, until, gegeben != nullptr ? py::none() : load,
                   progress, params, sweep);
    const sim::Start start = startVon(o, gegeben, true);
    saat = o.ersteSaat();
    vorab(o);
    std::optional<Fehler> fehler;
    // The runs and generations done, as the workers' reports come, for
    // `melden`, which Python calls between two looks for signals.
    std::atomic<std::uint64_t> laeufe{0}, generationen{0};
    // Nothing until the runs have begun, so that a bar shows a call that
    // holds the model.
    std::uint64_t gemeldet = 0;
    const auto weitersagen = [&] {
        const std::uint64_t l = laeufe.load(), g = generationen.load();
        if (g + l == gemeldet) return;
        gemeldet = g + l;
        melden(l, g, o.alleLaeufe(), o.generationen);
    };
    imHintergrund(
        [&](const std::atomic<bool>& halt) {
            sim::ScharAuftrag auftrag = sim::scharAuftrag(o, o.versuch.punkte(), start, saat);
            auftrag.zeilen = static_cast<bool>(zeilen);
            auftrag.abbrechen = &halt;
            sim::Sammler sammler(zeilen, bilanz, nullptr);
            sim::Fortschritt fortschritt(stderr, o.fortschritt, o.alleLaeufe(), o.generationen,
                                         o.fortschrittAb);
            if (!melden.is_none())
                fortschritt.melden([&](std::uint64_t l, std::uint64_t g) {
                    laeufe.store(l);
                    generationen.store(g);
                });
            fehler = sim::scharLaufen(auftrag, sammler, fortschritt);
        },
        melden.is_none() ? std::function<void()>{} : std::function<void()>(weitersagen));
    if (fehler) werfen(*fehler);
    if (!melden.is_none()) weitersagen();
}

py::object ensemble(const py::object& seed, const py::object& runs, const py::object& generations,
                    const py::object& until, const py::object& load, const py::object& jobs,
                    bool progress, const py::object& melden, const py::object& params,
                    const py::object& sweep) {
    std::optional<Bilanzspalten> spalten;
    std::optional<auftrag::Auftrag> auftrag;
    std::uint64_t saat = 0;
    scharLaufen(
        seed, runs, generations, until, load, jobs, progress, melden, params, sweep, {},
        [&](const auftrag::Auftrag& o) {
            spalten.emplace(o.alleLaeufe(), parameterspalten(o));
            auftrag = o;
        },
        [&](std::string_view zeile) { spalten->zeile(zeile); }, saat);
    py::object df = spalten->tabelle();
    df.attr("attrs")["seed"] = py::int_(saat);
    df.attr("attrs")["metadata"] = herkunftVon(*auftrag, saat, kopfVon("ensemble").c_str());
    return df;
}

py::object courses(const py::object& seed, const py::object& runs, const py::object& generations,
                   const py::object& until, const py::object& load, const py::object& jobs,
                   bool progress, const py::object& melden, const py::object& params,
                   const py::object& sweep) {
    std::optional<Verlaufspalten> spalten;
    std::optional<auftrag::Auftrag> auftrag;
    std::uint64_t saat = 0;
    scharLaufen(
        seed, runs, generations, until, load, jobs, progress, melden, params, sweep,
        [&](std::string_view text) { spalten->text(text); },
        [&](const auftrag::Auftrag& o) {
            spalten.emplace(o.alleLaeufe() * std::min<std::uint64_t>(o.generationen + 1, 1 << 22),
                            parameterspalten(o));
            auftrag = o;
        },
        [](std::string_view) {}, saat);
    py::object df = spalten->tabelle();
    df.attr("attrs")["seed"] = py::int_(saat);
    df.attr("attrs")["metadata"] = herkunftVon(*auftrag, saat, kopfVon("courses").c_str());
    return df;
}

std::optional<std::uint64_t> saatWenn(py::handle seed) {
    if (seed.is_none()) return std::nullopt;
    return ganzIn(seed, "seed",
                  auftrag::BEREICH[static_cast<std::size_t>(auftrag::Argument::Saat)]);
}

std::uint64_t saatOder(py::handle seed) {
    return saatWenn(seed).value_or(saatAusDerUhr());
}

// The world's own lock, waited for without the GIL: a step that holds it
// takes the GIL between its pieces. Ctrl+C on the main thread ends the wait
// with KeyboardInterrupt.
std::unique_lock<std::timed_mutex> gesperrt(const modul::Welt& w) {
    std::unique_lock l(w.sperre(), std::try_to_lock);
    if (l.owns_lock()) return l;
    bool unterbrochen = false;
    {
        const py::gil_scoped_release ohneGil;
        while (!unterbrochen && !l.try_lock_for(treiber::Zugang::WARTEN)) {
            const py::gil_scoped_acquire mitGil;
            unterbrochen = PyErr_CheckSignals() != 0;
        }
    }
    if (unterbrochen) throw py::error_already_set();
    return l;
}

// The world as it stands between two steps, never in the middle of one.
modul::Welt kopie(const modul::Welt& w) {
    const auto l = gesperrt(w);
    return w;
}

// A World pickles as its world file with the random state, its seed, and
// a CRC-32 of the text, under the name of this form: a pickle of another
// form or one altered is refused, never taken for another world.
constexpr const char* EINGELEGT = "dazodizi.World 1";

py::tuple eingelegt(const modul::Welt& w) {
    const std::string text = w.text();
    const py::bytes roh(text);
    return py::make_tuple(EINGELEGT, roh,
                          w.saat ? py::object(py::int_(*w.saat)) : py::object(py::none()),
                          py::module_::import("zlib").attr("crc32")(roh));
}

modul::Welt ausgepackt(const py::object& zustand) {
    const auto falsch = [](const std::string& warum) {
        return py::value_error("World: cannot unpickle: " + warum);
    };
    if (!py::isinstance<py::tuple>(zustand) || py::len(zustand) != 4 ||
        !py::isinstance<py::str>(zustand[py::int_(0)]))
        throw falsch("not the state of a pickled World");
    const auto t = py::reinterpret_borrow<py::tuple>(zustand);
    const auto form = t[0].cast<std::string>();
    if (form != EINGELEGT)
        throw falsch("pickled in the form '" + form + "', and this version reads '" + EINGELEGT +
                     "'");
    if (!py::isinstance<py::bytes>(t[1]) || !(t[2].is_none() || py::isinstance<py::int_>(t[2])) ||
        !py::isinstance<py::int_>(t[3]) ||
        !py::module_::import("zlib").attr("crc32")(t[1]).equal(t[3]))
        throw falsch("the pickle was altered (its world does not match its checksum)");
    const auto text = t[1].cast<std::string>();
    auto gelesen = weltdatei::lesen(text, "the pickled world");
    if (auto* f = std::get_if<Fehler>(&gelesen))
        throw falsch(aufruf::worte(*f, aufruf::Stimme::Python));
    auto& inhalt = std::get<weltdatei::Inhalt>(gelesen);
    if (!inhalt.kopf.zufall) throw falsch("the pickled world keeps no random state");
    auto w = std::get<modul::Welt>(modul::Welt::aus(inhalt, std::nullopt));
    w.saat = t[2].is_none() ? std::nullopt : std::optional(t[2].cast<std::uint64_t>());
    return w;
}

// A field of the world as a (24, 80) uint8 view into its cells, the top
// row first: the cells are stored column by column, five bytes each.
py::array feldAnsicht(const py::object& selbst, const Feld& feld) {
    auto& w = selbst.cast<modul::Welt&>();
    auto* anfang = reinterpret_cast<std::uint8_t*>(&w.raum.Z[0][0]) + feld.versatz;
    constexpr auto ZELLE = static_cast<py::ssize_t>(sizeof(DAROZA));
    return py::array_t<std::uint8_t>({ZEILEN, SPALTEN}, {ZELLE, ZELLE * ZEILEN}, anfang, selbst);
}

void feldSetzen(modul::Welt& w, const Feld& feld, const py::object& wert) {
    const std::string name = std::string("World.") + feld.name;
    if (!py::isinstance<py::array>(wert))
        throw py::type_error(
            name + ": takes a numpy array of shape (24, 80) and dtype uint8, not " + typName(wert));
    auto a = py::reinterpret_borrow<py::array>(wert);
    if (!a.dtype().is(py::dtype::of<std::uint8_t>()))
        throw py::type_error(name + ": takes dtype uint8, not " +
                             py::str(a.dtype()).cast<std::string>());
    if (a.ndim() != 2 || a.shape(0) != ZEILEN || a.shape(1) != SPALTEN)
        throw py::value_error(name + ": takes shape (24, 80), not " +
                              py::str(a.attr("shape")).cast<std::string>());
    // Copied first: the array may be a view of this very field.
    const auto quelle = py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>(a);
    const std::uint8_t* q = quelle.data();
    const auto l = gesperrt(w);
    for (int y = 0; y < ZEILEN; ++y)
        for (int x = 0; x < SPALTEN; ++x)
            reinterpret_cast<std::uint8_t*>(&w.raum.Z[x][y])[feld.versatz] = q[y * SPALTEN + x];
}

} // namespace

// The extension inside the package dazodizi, whose functions in Python
// (dazodizi/__init__.py) call these: a function of an extension cannot be
// pickled by name, one of a package can.
PYBIND11_MODULE(_dazodizi, m) {
    m.doc() = "Dazodizi, a population of animals on a toroidal world of 80 by 24 cells.\n\n"
              "run() gives the counts of a run, ensemble() the summary of many runs, as\n"
              "pandas tables; World is one world whose fields are numpy arrays. They run\n"
              "the model through the same code as dazodizi-sim, with its seeds: the same\n"
              "seed gives the same run.";
    m.attr("__version__") = DAZODIZI_VERSION;
    // The package's functions take these texts as theirs, signature and all.
    py::options nurText;
    nurText.disable_function_signatures();

    m.def("run", &run, py::arg("seed") = py::none(), py::arg("generations") = 100,
          py::arg("until") = py::none(), py::arg("load") = py::none(),
          py::arg("params") = py::none(),
          R"(run(seed=None, generations=100, until=None, load=None, params=None) -> pandas.DataFrame

The counts of every generation of one run, from generation 0: the columns of
dazodizi-sim --stats (generation, empty, young_female, young_male,
adult_female, adult_male, culture_1 ... culture_9), as integers.

seed        the seed of the random source (0 to 2**64-1); from the clock when
            None. The seed used is in df.attrs["seed"].
generations the generations after generation 0.
until       end at the first generation at which the condition holds:
            'cultures<=K' (K from 0 to 8), 'single-culture' or 'empty'.
load        a world file or a World to start from instead of a random
            population. A World, or a file that keeps its random state (as
            World.save() and dazodizi-sim --save write it), goes on from its
            generation, counted on from there, and without a seed draws on
            from its state: the rest of the run it was kept from
            (df.attrs["seed"] is None then). With a seed it draws from that
            seed. A file without a state line starts at generation 0.
params      the rules' parameters, a dict such as {"max_age": 12}: max_age,
            male_draw (ints), start ("E:Y:A" or three ints), cultures (int),
            foreign_males (bool), as dazodizi-sim --param; a World's or a
            file's own parameters, where it names them, are the run's. Given,
            the table begins with the five parameter columns.

Bad arguments raise TypeError or ValueError with the runner's words; Ctrl+C
raises KeyboardInterrupt in the main thread's call, and ends no other
thread's.)");

    m.def(
        "ensemble", &ensemble, py::arg("seed"), py::arg("runs"), py::arg("generations") = 100,
        py::arg("until") = py::none(), py::arg("load") = py::none(), py::arg("jobs") = py::none(),
        py::arg("progress") = false, py::arg("report") = py::none(), py::arg("params") = py::none(),
        py::arg("sweep") = py::none(),
        R"(ensemble(seed, runs, generations=100, until=None, load=None, jobs=None, progress=False, params=None, sweep=None) -> pandas.DataFrame

The summary of runs with the seeds seed, seed+1, ..., seed+runs-1, one row a
run in seed order, in the columns of dazodizi-sim --summary: seed,
generations, alive, cultures_alive, extinct_1 ... extinct_9, single_culture,
single_culture_generation, empty_generation. A generation that never came
is missing (pandas.NA); the columns are nullable integers.

seed        the first seed; from the clock when None (df.attrs["seed"]).
runs        the number of runs, 1 to 1000000.
jobs        runs at a time, each in a worker process of the runner's own
            (1 to 256); None for one per processor. The values are the same
            for any jobs.
progress    a bar of the runs done and the time left (tqdm), in a notebook
            as in a terminal.
sweep       every value of each parameter, a dict such as
            {"max_age": [7, 9, 11], "cultures": [2, 9]}: every combination,
            the last varying fastest, each with the same seeds, as
            dazodizi-sim --sweep. With params or sweep the table begins with
            the five parameter columns.
generations, until, params as in run(); load a world file or a World:
            every run starts from its cells and generation, run k drawing
            from seed + k.

Ctrl+C stops every worker and raises KeyboardInterrupt.)");

    m.def(
        "courses", &courses, py::arg("seed"), py::arg("runs"), py::arg("generations") = 100,
        py::arg("until") = py::none(), py::arg("load") = py::none(), py::arg("jobs") = py::none(),
        py::arg("progress") = false, py::arg("report") = py::none(), py::arg("params") = py::none(),
        py::arg("sweep") = py::none(),
        R"(courses(seed, runs, generations=100, until=None, load=None, jobs=None, progress=False, params=None, sweep=None) -> pandas.DataFrame

The counts of every generation of every run of the ensemble, one long table
in seed order (a sweep's points one after another, each in seed order): the
columns and values of dazodizi-sim --runs N --stats, the seed, generation,
empty, young_female, young_male, adult_female, adult_male, culture_1 ...
culture_9. The seed is uint64, the generation uint32 (uint64 past
4294967295), the counts uint16. With params or sweep the table begins with
the five parameter columns, typed as in ensemble(). The arguments as in
ensemble().)");
    nurText.enable_function_signatures();

    py::class_<modul::Welt> welt(m, "World",
                                 R"(One world of 80 by 24 cells with its own random source.

Its fields are numpy arrays of shape (24, 80) and dtype uint8, the top row
first, that view the world's own cells: status, age, sex, culture, power.
Writing into them, or assigning a whole array, changes the world, so a
scenario can be built in numpy; step() and save() refuse cells the rules
cannot run on (ValueError naming the field and the cell's index).

Worlds are independent of one another; steps of worlds in several threads
take turns. One world used from several threads is never seen in the middle
of a step: every call on it holds the world's own lock, so a copy(),
counts() or save() taken while another thread steps it waits for the step
and sees the world after it. The field arrays view the cells themselves and
hold no lock: reading or writing them while another thread steps the same
world is the caller's race.)");
    welt.def(
        py::init([](const py::object& seed) { return modul::Welt(saatOder(seed), 0, RAUM{}); }),
        py::arg("seed") = py::none(),
        "World(seed=None): an empty world at generation 0 whose draws come from the "
        "seed (from the clock when None).");
    welt.def_static(
        "random",
        [](const py::object& seed, const py::object& params) {
            auftrag::Eingabe e;
            versuchVon(params, {}, e.versuch);
            auto gelesen = auftrag::versuchLesen(e.versuch);
            if (auto* f = std::get_if<Fehler>(&gelesen)) werfen(*f);
            return modul::Welt::zufall(saatOder(seed),
                                       std::get<auftrag::Versuch>(gelesen).parameter);
        },
        py::arg("seed") = py::none(), py::arg("params") = py::none(),
        "World.random(seed=None, params=None) -> World\n\nA random population drawn from the "
        "seed (from the clock when None), at generation 0: the world dazodizi-sim --seed SEED "
        "--dump writes first. params, as in run(), are the rules the world throws its "
        "population by and steps by.");
    welt.def_property_readonly(
        "params", [](const modul::Welt& w) { return parameterDict(kopie(w).parameter); },
        "The rules' parameters the world steps by, a dict: max_age, male_draw, start, "
        "cultures, foreign_males.");
    welt.def_static(
        "load",
        [](const py::object& path, const py::object& seed) {
            const std::string name = pfad(path, "path");
            auto gelesen = modul::Welt::laden(name, saatWenn(seed));
            if (auto* f = std::get_if<Fehler>(&gelesen)) werfen(*f);
            return std::get<modul::Welt>(std::move(gelesen));
        },
        py::arg("path"), py::arg("seed") = py::none(),
        "World.load(path, seed=None) -> World\n\nThe world in a world file, at the generation "
        "its first line names (0 otherwise); its draws from here on come from the seed, as "
        "with dazodizi-sim --load PATH --seed SEED. Without a seed, a file that keeps its "
        "random state (as save() writes it) draws on from that state, exactly as the world it "
        "was saved from; any other from the clock. A file that is no world, or whose random "
        "state line is cut off or altered, raises ValueError naming the file and line; a file "
        "that cannot be read an OSError such as FileNotFoundError.");
    welt.def(
        "save",
        [](const modul::Welt& w, const py::object& path) {
            const std::string name = pfad(path, "path");
            if (auto f = kopie(w).speichern(name)) werfen(*f, true);
        },
        py::arg("path"),
        "save(path)\n\nWrites the world file as the window saves it, with the random source's "
        "state: World.load() and dazodizi-sim --load go on from it exactly. Its first line is "
        "\"# Dazodizi, seed N, generation G\" where that seed's run gives the world, else it "
        "says what the world is (\"shaped by hand\" once its fields were written, \"from a "
        "file\", \"from an empty world\"). The file is written beside its target and renamed "
        "into place, so a failed save leaves nothing; \"-\" is standard output.");
    welt.def(
        "step",
        [](modul::Welt& w, const py::object& n) {
            const std::uint64_t zahl = ganzIn(n, "n", {0, aufruf::GROESSTE_ZAHL});
            std::optional<Fehler> fehler;
            bool unterbrochen = false;
            {
                const auto l = gesperrt(w);
                const py::gil_scoped_release ohneGil;
                fehler = w.schritte(zahl, [&] {
                    const py::gil_scoped_acquire mitGil;
                    unterbrochen = PyErr_CheckSignals() != 0;
                    return !unterbrochen;
                });
            }
            if (unterbrochen) throw py::error_already_set();
            if (fehler) werfen(*fehler);
        },
        py::arg("n") = 1,
        "step(n=1)\n\nComputes n generations more, by the same sweep as the runner. Ctrl+C "
        "during a long step raises KeyboardInterrupt and leaves the world at the generation "
        "reached.");
    welt.def_property_readonly(
        "generation",
        [](const modul::Welt& w) {
            const auto l = gesperrt(w);
            return w.generation;
        },
        "The world's generation: 0 for a random one, as many as it was stepped since.");
    welt.def_property_readonly(
        "seed",
        [](const modul::Welt& w) {
            const auto l = gesperrt(w);
            return w.saat ? py::object(py::int_(*w.saat)) : py::object(py::none());
        },
        "The seed of the world's random source; None where its draws go on from a random "
        "state kept in the file it was loaded from.");
    welt.def(
        "copy", [](const modul::Welt& w) { return kopie(w); },
        "copy() -> World\n\nAn independent copy, random source and all: both step alike.");
    welt.def(
        "__copy__", [](const modul::Welt& w) { return kopie(w); }, "The same as copy().");
    welt.def(py::pickle([](const modul::Welt& w) { return py::object(eingelegt(kopie(w))); },
                        [](const py::object& zustand) { return ausgepackt(zustand); }));
    welt.def("__deepcopy__", [](const modul::Welt& w, const py::object&) { return kopie(w); });
    welt.def(
        "counts",
        [](const modul::Welt& selbst) {
            const modul::Welt w = kopie(selbst);
            const auto z = sim::Zaehlung::von(w.raum);
            const auto namen = spalten(sim::Zaehlung::csvKopf());
            py::dict d;
            d[py::str(namen[0])] = w.generation;
            for (std::size_t i = 0; i < sim::STUFENFELDER.size(); ++i)
                d[py::str(namen[1 + i])] = z.*sim::STUFENFELDER[i].wert;
            for (int k = 1; k <= KULTUREN; ++k)
                d[py::str(namen[sim::STUFENFELDER.size() + static_cast<std::size_t>(k)])] =
                    z.kultur[k];
            return d;
        },
        "counts() -> dict\n\nThe world's counts under the column names of dazodizi-sim --stats, "
        "generation first.");
    welt.def(
        "__repr__",
        [](const modul::Welt& w) {
            const auto l = gesperrt(w);
            return "<dazodizi.World " +
                   (w.saat ? "seed " + std::to_string(*w.saat) : std::string("kept random state")) +
                   ", generation " + std::to_string(w.generation) + ">";
        },
        "The world's seed and generation.");
    // For an ensemble on a cluster: the arguments checked here as for a run
    // here, giving the first seed, the runs and the generations the batches
    // share out, and the record of the whole call, which a sweep's points,
    // each sent out with its own params, do not give; and the batches' seeds
    // joined, checked as the runner's join checks summaries: in order, none
    // twice, none missing.
    m.def(
        "_pruefen",
        [](const std::string& funktion, const py::object& seed, const py::object& runs,
           const py::object& generations, const py::object& until, const py::object& load,
           const py::object& jobs, const py::object& params, const py::object& sweep) {
            const modul::Welt* gegeben = alsWelt(load);
            auftrag::Auftrag o =
                auftragVon(seed, generations, runs, jobs, until,
                           gegeben != nullptr ? py::none() : load, false, params, sweep);
            startVon(o, gegeben, true);
            return py::make_tuple(o.ersteSaat(), o.laeufe, o.generationen,
                                  herkunftVon(o, o.ersteSaat(), kopfVon(funktion).c_str()));
        },
        py::arg("funktion"), py::arg("seed"), py::arg("runs"), py::arg("generations"),
        py::arg("until"), py::arg("load"), py::arg("jobs"), py::arg("params") = py::none(),
        py::arg("sweep") = py::none());
    m.def("_saaten_pruefen", [](const py::array_t<std::uint64_t, py::array::c_style>& saaten,
                                std::uint64_t erste, std::uint64_t laeufe) {
        sim::Fehlende fehlende;
        std::uint64_t naechste = erste;
        const std::uint64_t* s = saaten.data();
        for (py::ssize_t i = 0; i < saaten.size(); ++i) {
            if (s[i] < naechste)
                throw std::runtime_error(
                    "seed " + std::to_string(s[i]) +
                    (i > 0 && s[i] == s[i - 1] ? " appears twice" : " comes out of order"));
            if (s[i] > naechste) fehlende.hinzu(naechste, s[i] - 1);
            naechste = s[i] + 1;
        }
        if (naechste < erste + laeufe) fehlende.hinzu(naechste, erste + laeufe - 1);
        if (!fehlende.leer()) throw std::runtime_error(fehlende.text());
    });

    // The world as the runner's animation paints a frame, in indices of its
    // palette, and the palette as RGB (index 0, the transparent one, white):
    // World.picture() makes one RGB array of them.
    m.def("_bild", [](const modul::Welt& selbst) {
        const auto bild = sim::animation::bild(kopie(selbst).raum);
        py::array_t<std::uint8_t> a({sim::animation::HOEHE, sim::animation::BREITE});
        std::copy(bild.begin(), bild.end(), a.mutable_data());
        return a;
    });
    py::array_t<std::uint8_t> palette(
        {static_cast<py::ssize_t>(sim::animation::FARBEN), py::ssize_t{3}});
    for (std::size_t i = 0; i < sim::animation::FARBEN; ++i) {
        const std::uint32_t rgb = i == 0 ? farben::WEISS : farben::ALLE[i - 1];
        for (int k = 0; k < 3; ++k)
            palette.mutable_data()[i * 3 + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(rgb >> (16 - 8 * k));
    }
    m.attr("_palette") = palette;
    for (const Feld& feld : FELDER)
        welt.def_property(
            feld.name, [&feld](const py::object& selbst) { return feldAnsicht(selbst, feld); },
            [&feld](modul::Welt& w, const py::object& wert) { feldSetzen(w, feld, wert); },
            feld.doc);
}
