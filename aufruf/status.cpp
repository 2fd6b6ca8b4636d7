/*
 * Turns a Fehler into its message, naming the argument the way the front end that shows it spells
 * it, and the file and line where there is one.
 */
#include "aufruf/status.h"

namespace aufruf {

std::string worte(const Fehler& f, Stimme stimme) {
    const auto name = [stimme](const std::string& argument) {
        return stimme == Stimme::Laeufer ? "--" + argument : argument;
    };
    // A range past the largest seed reads "--seed S with --runs R" then the text, and never names
    // a file.
    if (f.art == Fehler::Art::SaatenUeber)
        return name(f.argument) + " " + f.wert + " with " + name(f.mit) + " " + f.mitWert + " " +
               f.text;
    std::string vorn;
    if (!f.argument.empty()) vorn = name(f.argument) + ": ";
    if (!f.datei.empty()) {
        vorn += f.datei;
        if (f.zeile) {
            vorn += ':';
            vorn += std::to_string(*f.zeile);
        }
        vorn += ": ";
    }
    return vorn + f.text;
}

} // namespace aufruf
