// How a program of ours ends and how one of its steps fails, the same for
// the window, the runner and the Python module: the exit statuses, and the
// error a step returns, the one way across the Qt-free rooms. An action
// returns std::optional<Fehler>, a step that makes something Ergebnis<T>
// (std::variant<T, Fehler>). A Fehler keeps the parts of its message; each
// front end words it with `worte` in its own voice.
#pragma once

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace aufruf {

inline constexpr int GUT = 0;        // every output written
inline constexpr int FEHLSCHLAG = 1; // an output not written, a worker failed, seeds missing
inline constexpr int FALSCH = 2;     // a bad argument or bad input
// Interrupted: 128 + the signal, as schedulers and shells read it.
inline constexpr int NACH_SIGNAL = 128;
inline constexpr int ABGEBROCHEN = NACH_SIGNAL + SIGINT; // 130: Ctrl-C
// The other signals a runner is stopped with.
inline constexpr int AUFGELEGT = NACH_SIGNAL + SIGHUP; // 129: the session closed
inline constexpr int BEENDET = NACH_SIGNAL + SIGTERM; // 143: a scheduler's time limit or preemption

struct Bereich {
    std::uint64_t von, bis;
};

struct Fehler {
    // A seed range past the largest seed names two arguments, so it is put
    // together only when it is worded.
    enum class Art : std::uint8_t { Text, SaatenUeber };

    Fehler(int s, std::string t) : status(s), text(std::move(t)) {}

    int status; // the exit status it calls for
    // What went wrong, without the argument or the place in a file it is
    // about (a column stays in the words: "column 7, cell ..."); empty for
    // ABGEBROCHEN.
    std::string text;
    Art art = Art::Text;
    // The argument it is about, as Python names it ("runs"); empty where none.
    std::string argument;
    std::string wert;               // the value refused, as given
    std::optional<Bereich> bereich; // the values the argument takes
    std::string mit, mitWert;       // SaatenUeber: the other argument and its value
    // Where in a file: its name, the line and the column where there is one.
    std::string datei;
    std::optional<std::uint64_t> zeile, spalte;

    // What a world file's reader or the file rule found, for a front end
    // that words it in a language of its own (the window speaks German);
    // `text` keeps the runner's English. Sonst where no reader set it.
    enum class Grund : std::uint8_t {
        Sonst,
        NichtLesbar,   // pfad, systemfehler
        Verzeichnis,   // pfad: a folder to be read
        ZuGross,       // pfad: larger than 16 MiB
        KeinText,      // zahl: the byte, zeichen: where on the line
        ReiheZuViel,   // a 25th row
        ZelleZuViel,   // an 81st cell in a row
        ZuWenigZellen, // zahl cells in row `reihe`
        ZuWenigReihen, // the file ends after zahl rows
        OhneTrenner,   // wert, the cell: no ':' where one belongs
        OhneZahl,      // wert: not five decimal numbers
        ZuVieleZiffern,
        FeldAusserhalb,       // feld of value zahl outside bereich
        FeldAusserhalbLebend, // the same for a living cell
        LeerMitWerten,        // an empty cell with a sex, culture or power
        ZustandVerdorben,     // the random state's line cut off or altered
        ZustandFremd,         // wert: a form of the random state this version does not read
        ZustandDoppelt,       // a second random state line
        NichtSchreibbar,      // pfad, systemfehler
        SchreibVerzeichnis,   // pfad: a folder to be written
    };
    Grund grund = Grund::Sonst;
    std::string pfad; // the file where `datei` does not name it
    int systemfehler = 0;
    std::string feld;
    std::uint64_t zahl = 0;
    std::optional<std::uint64_t> reihe, zeichen;
};

template <class T> using Ergebnis = std::variant<T, Fehler>;

// The front end that words a Fehler: the runner (and the window, which
// shows the runner's words) names an option "--runs", Python an argument
// "runs".
enum class Stimme : std::uint8_t { Laeufer, Python };

// The message without a program's prefix: "--runs: takes a whole number
// from 1 to 1000000, not '0'" for the runner; "w.txt:4: column 7, cell ..."
// for a file in either voice.
std::string worte(const Fehler& f, Stimme stimme);

} // namespace aufruf
