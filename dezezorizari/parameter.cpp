/*
 * Reads and writes the model's parameters by the table PARAMETER, whose entries give each
 * parameter's name, Python name and range. Every function that covers all parameters walks the
 * table in its order. wertSetzen checks one value's text and stores it, and wertText writes it
 * back in the same form. zeile and ausZeile turn a whole Parameter into a line of space-separated
 * name=value pairs and back again.
 */
#include "dezezorizari/parameter.h"

#include <charconv>

namespace dezezorizari {

namespace {

// A decimal number of plain digits within [kleinster, groesster].
std::optional<int> zahl(std::string_view text, int kleinster, int groesster) {
    // A limit of three characters keeps from_chars from overflowing an int, so the range check
    // decides the rest. With a leading '+' or space from_chars fails, and with "5x" ende stops
    // short of the end.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler != std::errc{} || ende != text.data() + text.size()) return std::nullopt;
    if (wert < kleinster || wert > groesster) return std::nullopt;
    return wert;
}

// Three numbers split at the first two colons, each 0..255, whose sum must be 1..255. For example,
// "10:5:5" gives {10,5,5}, "0:0:0" fails on its sum of 0, and "200:50:10" fails on 260. The third
// part runs to the end of text, so a third colon makes it no number.
std::optional<Start> start(std::string_view text) {
    int teile[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t doppelpunkt = i < 2 ? text.find(':') : text.size();
        if (doppelpunkt == std::string_view::npos) return std::nullopt;
        const auto teil = zahl(text.substr(0, doppelpunkt), 0, 255);
        if (!teil) return std::nullopt;
        teile[i] = *teil;
        text.remove_prefix(i < 2 ? doppelpunkt + 1 : doppelpunkt);
    }
    const int summe = teile[0] + teile[1] + teile[2];
    if (summe < 1 || summe > 255) return std::nullopt;
    return Start{static_cast<std::uint8_t>(teile[0]), static_cast<std::uint8_t>(teile[1]),
                 static_cast<std::uint8_t>(teile[2])};
}

// Searches PARAMETER in order for the member that the pointer NAME picks. The first entry that
// matches wins, and no match gives nullopt.
template <std::string_view ParameterArt::*NAME>
std::optional<ParameterName> namens(std::string_view name) {
    for (const ParameterArt& a : PARAMETER)
        if (a.*NAME == name) return a.wer;
    return std::nullopt;
}

} // namespace

std::optional<ParameterName> parameterNamens(std::string_view name) {
    return namens<&ParameterArt::name>(name);
}

std::optional<ParameterName> parameterPythonNamens(std::string_view name) {
    return namens<&ParameterArt::pythonName>(name);
}

std::string namen(bool python) {
    std::string text;
    for (const ParameterArt& a : PARAMETER) {
        if (!text.empty()) text += ", ";
        text += python ? a.pythonName : a.name;
    }
    return text;
}

// Writes each value in the form that wertSetzen reads back for the same parameter, so a line from
// zeile can be read by ausZeile.
std::string wertText(const Parameter& p, ParameterName wer) {
    switch (wer) {
    case ParameterName::MaxAlter:
        return std::to_string(p.maxAlter);
    case ParameterName::MaennchenZug:
        return std::to_string(p.maennchenZug);
    case ParameterName::Start:
        return std::to_string(p.start.leer) + ":" + std::to_string(p.start.jung) + ":" +
               std::to_string(p.start.erwachsen);
    case ParameterName::Kulturen:
        return std::to_string(p.kulturen);
    case ParameterName::FremdeMaennchen:
        return p.fremdeMaennchen ? "on" : "off";
    }
    return {};
}

bool wertSetzen(Parameter& p, ParameterName wer, std::string_view text) {
    const ParameterArt& a = art(wer);
    switch (wer) {
    case ParameterName::Start: {
        const auto s = start(text);
        if (s) p.start = *s;
        return s.has_value();
    }
    case ParameterName::FremdeMaennchen:
        if (text != "on" && text != "off") return false;
        p.fremdeMaennchen = text == "on";
        return true;
    case ParameterName::MaxAlter:
    case ParameterName::MaennchenZug:
    case ParameterName::Kulturen: {
        const auto wert = zahl(text, a.kleinster, a.groesster);
        if (!wert) return false;
        // The cast keeps the value only where the table's range for this parameter lies within
        // 0..255.
        const auto byte = static_cast<std::uint8_t>(*wert);
        (wer == ParameterName::MaxAlter       ? p.maxAlter
         : wer == ParameterName::MaennchenZug ? p.maennchenZug
                                              : p.kulturen) = byte;
        return true;
    }
    }
    // Reached only by a ParameterName outside the enumerators.
    return false;
}

std::string zeile(const Parameter& p) {
    std::string text;
    for (const ParameterArt& a : PARAMETER) {
        if (!text.empty()) text += ' ';
        text += std::string(a.name) + "=" + wertText(p, a.wer);
    }
    return text;
}

std::string spaltenKopf() {
    std::string kopf;
    // Every name ends with a comma, the last one too, as every value in spalten does, so the
    // header and a row have the same columns.
    for (const ParameterArt& a : PARAMETER) kopf += std::string(a.name) + ",";
    return kopf;
}

std::string spalten(const Parameter& p) {
    std::string text;
    for (const ParameterArt& a : PARAMETER) text += wertText(p, a.wer) + ",";
    return text;
}

// Starts from the defaults but needs each parameter exactly once. An unknown name, a repeat, a
// pair without '=' or a bad value rejects the whole line. Two spaces in a row give an empty pair,
// which has no '=' and so fails as well.
std::optional<Parameter> ausZeile(std::string_view text) {
    Parameter p;
    bool gesehen[PARAMETER_ANZAHL] = {};
    while (!text.empty()) {
        const std::size_t leer = text.find(' ');
        const std::string_view paar = text.substr(0, leer);
        text.remove_prefix(leer == std::string_view::npos ? text.size() : leer + 1);
        const std::size_t gleich = paar.find('=');
        if (gleich == std::string_view::npos) return std::nullopt;
        const auto wer = parameterNamens(paar.substr(0, gleich));
        if (!wer || gesehen[static_cast<std::size_t>(*wer)] ||
            !wertSetzen(p, *wer, paar.substr(gleich + 1)))
            return std::nullopt;
        gesehen[static_cast<std::size_t>(*wer)] = true;
    }
    for (const bool g : gesehen)
        if (!g) return std::nullopt;
    return p;
}

} // namespace dezezorizari
