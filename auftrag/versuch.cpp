/*
 * Reads the parameter and sweep texts of either front end into a Versuch, checks it against a
 * loaded world's parameters, and multiplies the sweep out into its grid of points. versuchLesen
 * reads every param before any sweep, marking each name in one table shared by both, so a
 * parameter may appear once across the two. Sweep values are turned into the tables' text before
 * the duplicate check. geladen then takes three parameters from the world file after refusing any
 * given value that differs from it.
 */
#include "auftrag/versuch.h"

#include <algorithm>

namespace auftrag {

using dezezorizari::art;
using dezezorizari::Parameter;
using dezezorizari::PARAMETER;
using dezezorizari::ParameterName;

namespace {

aufruf::Fehler falsch(const std::string& argument, std::string text, std::string wert = {}) {
    aufruf::Fehler f(aufruf::FALSCH, std::move(text));
    f.argument = argument;
    f.wert = std::move(wert);
    return f;
}

// The python flag picks which spelling the message uses, max_age style or the runner's.
std::string name(ParameterName wer, bool python) {
    return std::string(python ? art(wer).pythonName : art(wer).name);
}

} // namespace

bool Versuch::an() const {
    // gegeben has one flag per parameter; any set flag, or any axis, turns the parameter columns
    // on.
    return !achsen.empty() || std::find(gegeben.begin(), gegeben.end(), true) != gegeben.end();
}

bool Versuch::genannt(ParameterName wer) const {
    return gegeben[static_cast<std::size_t>(wer)] ||
           std::any_of(achsen.begin(), achsen.end(),
                       [wer](const Achse& a) { return a.wer == wer; });
}

std::vector<Parameter> Versuch::punkte() const {
    // Starts from one point, the fixed parameters, and replaces each point with one per value of
    // the next axis, so the last axis varies fastest: axes a of 2 and b of 3 values give 6 points,
    // in the order a1b1, a1b2, a1b3, a2b1, and so on.
    std::vector<Parameter> punkte{parameter};
    for (const Achse& achse : achsen) {
        std::vector<Parameter> weiter;
        weiter.reserve(punkte.size() * achse.werte.size());
        for (const Parameter& p : punkte)
            for (const std::string& wert : achse.werte) {
                Parameter q = p;
                dezezorizari::wertSetzen(q, achse.wer, wert);
                weiter.push_back(q);
            }
        punkte = std::move(weiter);
    }
    return punkte;
}

std::optional<aufruf::Fehler> Versuch::geladen(const Parameter& datei, const std::string& name,
                                               const std::string& argument) {
    // Values are compared as text. The value given by --param goes through wertText; axis values
    // are already in that form from versuchLesen. The first value that differs from the file's
    // refuses the load.
    for (const ParameterName wer :
         {ParameterName::MaxAlter, ParameterName::MaennchenZug, ParameterName::FremdeMaennchen}) {
        const std::string dort = dezezorizari::wertText(datei, wer);
        std::vector<std::string> gegeben;
        if (this->gegeben[static_cast<std::size_t>(wer)])
            gegeben.push_back(dezezorizari::wertText(parameter, wer));
        for (const Achse& achse : achsen)
            if (achse.wer == wer)
                gegeben.insert(gegeben.end(), achse.werte.begin(), achse.werte.end());
        for (const std::string& wert : gegeben) {
            if (wert == dort) continue;
            const std::string paar = std::string(art(wer).name) + "=";
            std::string text = paar;
            text.append(wert).append(" contradicts ").append(name);
            text.append(", whose world was made with ").append(paar).append(dort);
            // Reads like "NAME=12 contradicts w.txt, whose world was made with NAME=10", with the
            // refused value kept as wert.
            return falsch(argument, std::move(text), wert);
        }
        // Reached only when every given value matches, so this changes the parameter only where
        // none was given.
        dezezorizari::wertSetzen(parameter, wer, dort);
    }
    return std::nullopt;
}

aufruf::Ergebnis<Versuch> versuchLesen(const VersuchsEingabe& e) {
    Versuch v;
    // Only this argument is spelt differently between the front ends; the sweep's is "sweep" in
    // both.
    const std::string paramArgument = e.python ? "params" : "param";
    const std::string sweepArgument = "sweep";
    // Shared by both loops and by finden, so a name in params and again in sweep counts as given
    // twice.
    std::array<bool, dezezorizari::PARAMETER_ANZAHL> gesehen{};
    // The parameter a name gives, or the error naming the names there are.
    const auto finden = [&](const std::string& argument,
                            const std::string& text) -> aufruf::Ergebnis<ParameterName> {
        const auto wer = e.python ? dezezorizari::parameterPythonNamens(text)
                                  : dezezorizari::parameterNamens(text);
        if (!wer)
            return falsch(argument,
                          "no parameter is called '" + text + "'; the parameters are " +
                              dezezorizari::namen(e.python),
                          text);
        if (gesehen[static_cast<std::size_t>(*wer)])
            return falsch(argument,
                          text + " is given twice; each parameter is given once, by " +
                              (e.python ? "params or sweep" : "--param or --sweep"),
                          text);
        gesehen[static_cast<std::size_t>(*wer)] = true;
        return *wer;
    };
    const auto wertFalsch = [&](const std::string& argument, ParameterName wer,
                                const std::string& wert) {
        return falsch(argument,
                      name(wer, e.python) + " takes " + std::string(art(wer).werte) + ", not '" +
                          wert + "'",
                      wert);
    };
    for (const auto& [text, wert] : e.parameter) {
        auto wer = finden(paramArgument, text);
        if (auto* f = std::get_if<aufruf::Fehler>(&wer)) return std::move(*f);
        const ParameterName p = std::get<ParameterName>(wer);
        // A false return is taken as a value the parameter does not take, and the message lists
        // the values it does take.
        if (!dezezorizari::wertSetzen(v.parameter, p, wert))
            return wertFalsch(paramArgument, p, wert);
        v.gegeben[static_cast<std::size_t>(p)] = true;
    }
    for (const auto& [text, werte] : e.sweep) {
        auto wer = finden(sweepArgument, text);
        if (auto* f = std::get_if<aufruf::Fehler>(&wer)) return std::move(*f);
        const ParameterName p = std::get<ParameterName>(wer);
        // An axis with no values would make punkte return no points at all, so it is refused here.
        if (werte.empty())
            return falsch(sweepArgument,
                          "needs at least one value of " + name(p, e.python) + ", which takes " +
                              std::string(art(p).werte),
                          text);
        Achse achse{p, {}};
        for (const std::string& wert : werte) {
            // A scratch Parameter only checks and normalizes the value; v.parameter keeps only
            // what --param set.
            Parameter probe;
            if (!dezezorizari::wertSetzen(probe, p, wert))
                return wertFalsch(sweepArgument, p, wert);
            // The text as the tables write it, so that 09 and 9 are one value.
            const std::string gelesen = dezezorizari::wertText(probe, p);
            // Compared after normalizing, so "09" after "9" is refused as a repeat.
            if (std::find(achse.werte.begin(), achse.werte.end(), gelesen) != achse.werte.end())
                return falsch(sweepArgument,
                              name(p, e.python) + " " + wert +
                                  " is given twice; each value of a sweep is given once",
                              wert);
            achse.werte.push_back(gelesen);
        }
        v.achsen.push_back(std::move(achse));
    }
    return v;
}

aufruf::Ergebnis<std::pair<std::string, std::string>> paar(const std::string& text,
                                                           const std::string& argument) {
    // Splits at the first '=', so "a=b=c" gives the name "a" and the value "b=c". An empty name or
    // value passes here and is left to versuchLesen.
    const std::size_t gleich = text.find('=');
    if (gleich == std::string::npos)
        return falsch(argument,
                      "takes NAME=VALUE with NAME one of " + dezezorizari::namen(false) +
                          ", not '" + text + "'",
                      text);
    return std::pair{text.substr(0, gleich), text.substr(gleich + 1)};
}

} // namespace auftrag
