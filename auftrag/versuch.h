// An experiment's parameters: the values every run takes (--param, Python's
// params) and the grid of points a sweep runs (--sweep, Python's sweep),
// the product of its axes with the last varying fastest; every point runs
// the same seeds. Read from the texts either front end was given, with the
// one set of limits and messages.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aufruf/status.h"
#include "dezezorizari/parameter.h"

namespace auftrag {

// One axis of a sweep: the parameter and its values, as texts it takes.
struct Achse {
    dezezorizari::ParameterName wer;
    std::vector<std::string> werte;
    friend bool operator==(const Achse&, const Achse&) = default;
};

struct Versuch {
    dezezorizari::Parameter parameter; // the defaults, with what --param set
    std::array<bool, dezezorizari::PARAMETER_ANZAHL> gegeben{}; // set by --param
    std::vector<Achse> achsen;                                  // --sweep, in order

    // Any parameter given at all: the tables then have the parameter columns.
    bool an() const;
    // The grid's points, the last axis fastest; one point without a sweep.
    std::vector<dezezorizari::Parameter> punkte() const;
    // Whether a parameter is given, by --param or by an axis.
    bool genannt(dezezorizari::ParameterName wer) const;
    // Takes the parameters of a loaded world file `name` as the runs': FALSCH
    // naming `argument` where a parameter given or a sweep's value
    // contradicts them. start and cultures act only on a random population,
    // so theirs are taken as given and do nothing.
    std::optional<aufruf::Fehler> geladen(const dezezorizari::Parameter& datei,
                                          const std::string& name, const std::string& argument);
    friend bool operator==(const Versuch&, const Versuch&) = default;
};

// What a front end was given: NAME and VALUE pairs, and NAME and its
// values; the names as the front end spells them.
struct VersuchsEingabe {
    std::vector<std::pair<std::string, std::string>> parameter;
    std::vector<std::pair<std::string, std::vector<std::string>>> sweep;
    bool python = false; // names spelt max_age; the errors name "params" and "sweep"
};

// FALSCH naming the argument ("param" or "params", "sweep") and the
// parameter with the values it takes: an unknown name, a value it does not
// take, a name given twice (in either or both), an empty list, a value
// twice in one list.
aufruf::Ergebnis<Versuch> versuchLesen(const VersuchsEingabe& e);

// "NAME=VALUE" into its two parts, and "NAME=V1,V2,..." into the name and
// its values, for the runner; FALSCH naming `argument` where there is no '='.
aufruf::Ergebnis<std::pair<std::string, std::string>> paar(const std::string& text,
                                                           const std::string& argument);

} // namespace auftrag
