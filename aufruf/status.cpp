#include "status.h"

namespace aufruf {

std::string worte(const Fehler& f, Stimme stimme) {
    const auto name = [stimme](const std::string& argument) {
        return stimme == Stimme::Laeufer ? "--" + argument : argument;
    };
    if (f.art == Fehler::Art::SaatenUeber)
        return name(f.argument) + " " + f.wert + " with " + name(f.mit) + " " + f.mitWert + " " +
               f.text;
    if (f.argument.empty()) return f.text;
    return name(f.argument) + ": " + f.text;
}

} // namespace aufruf
