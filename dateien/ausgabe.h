// Where an output goes, and the output itself. One rule for every file the
// runner writes:
// - "-" is standard output;
// - a symbolic link, or a chain of them, is followed to its final target,
//   which is replaced while the links stay; a dangling link creates it;
// - a regular file is written beside itself and renamed into place at the
//   end, keeping its mode, so a failed or interrupted run never leaves a
//   half-written or clobbered file;
// - anything else (a device, a pipe, a socket, a descriptor named through
//   /dev/stdout, /dev/fd/N or /proc/self/fd/N) is written as it is, and
//   nothing is ever renamed over it or made beside it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <variant>

#include "aufruf/status.h"

namespace sim {

// The runner fails in the words both programs share.
using aufruf::ABGEBROCHEN;
using aufruf::FALSCH;
using aufruf::Fehler;
using aufruf::FEHLSCHLAG;
using aufruf::GUT;

struct Ziel {
    enum class Art {
        StandardAus, // the runner's standard output
        Deskriptor,  // another descriptor of this process, written where it stands
        Direkt,      // a device, pipe or socket, opened and written as it is
        Datei,       // a regular file, new or replaced
    };
    Art art = Art::StandardAus;
    std::string name; // as given, for messages
    std::string pfad; // Direkt, Datei: what is opened (for Datei the final target)
    int fd = -1;      // Deskriptor
    bool gibtEs = false;
    mode_t modus = 0; // of a Datei that exists
    uid_t besitzer = 0;
    gid_t gruppe = 0;
    // Identity, to tell two names of one target: the node itself, or for a
    // file still to be made its folder and its name.
    dev_t geraet = 0;
    ino_t knoten = 0;
    std::string blatt;
    bool zeichengeraet = false;
    bool verschluckt = false; // the null device, which keeps nothing

    // Examines `pfad` without writing anything. A directory is a bad
    // argument (FALSCH), a path that cannot be examined an output not
    // written (FEHLSCHLAG).
    static std::variant<Ziel, Fehler> von(const std::string& pfad);
    bool strom() const { return art == Art::StandardAus || art == Art::Deskriptor; }
    // Two options naming this and `b` would write into each other. A
    // character device (/dev/null) takes any number of writers.
    bool gleich(const Ziel& b) const;
};

class Ausgabe {
public:
    // What the output holds, for the message when a stream is left
    // incomplete: "the summary" as rows under a header, "the chart" as bytes.
    enum class Inhalt { Zeilen, ZeilenMitKopf, Bytes };

    // Opens the output for `ziel`: the temporary file beside a regular file,
    // or the target itself. `standardAus` is the runner's standard output.
    static std::variant<std::unique_ptr<Ausgabe>, Fehler>
    oeffnen(const Ziel& ziel, std::FILE* standardAus, std::string was, Inhalt inhalt);
    ~Ausgabe();
    Ausgabe(const Ausgabe&) = delete;
    Ausgabe& operator=(const Ausgabe&) = delete;

    void schreibe(std::string_view text) {
        if (temp_.empty() && !verschluckt_) zaehlen(text);
        if (std::fwrite(text.data(), 1, text.size(), datei_) != text.size() && fehler_ == 0)
            fehler_ = errno != 0 ? errno : EIO;
    }
    const std::string& name() const { return name_; }
    // A regular file, written beside itself and renamed into place.
    bool beiseite() const { return !temp_.empty(); }
    // Writes out what is buffered and closes the file; returns the error,
    // naming the file, if anything failed since it was opened.
    std::optional<Fehler> schliessen();
    // Moves the closed file into place.
    std::optional<Fehler> umbenennen();
    // For a target written as it goes that already holds something, when the
    // run fails: "standard output holds 12 rows of the summary and is
    // incomplete". Written out first, so that the words hold.
    std::optional<std::string> unvollstaendig();

private:
    Ausgabe(std::FILE* datei, std::string name, std::string ziel, std::string temp, bool eigen,
            std::string was, Inhalt inhalt, bool verschluckt)
        : datei_(datei), name_(std::move(name)), ziel_(std::move(ziel)), temp_(std::move(temp)),
          eigen_(eigen), was_(std::move(was)), inhalt_(inhalt), verschluckt_(verschluckt) {}
    void zaehlen(std::string_view text);

    std::FILE* datei_;
    std::string name_; // for messages
    std::string ziel_; // what the temporary file is renamed to
    std::string temp_; // empty where the target is written to directly
    bool eigen_;       // we opened datei_ and close it
    std::string was_;
    Inhalt inhalt_;
    bool verschluckt_;
    std::uint64_t bytes_ = 0, zeilen_ = 0;
    int fehler_ = 0; // errno of the first failed write
    bool zu_ = false;
    bool fertig_ = false;
};

} // namespace sim
