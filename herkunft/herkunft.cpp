/*
 * Builds, writes, reads and compares the record that stands beside a result table. fuer gathers it
 * from a request, and the caller then fills url and spalten, the latter from a header line through
 * spalten. schreiben emits indented JSON with every string escaped by json::zitat. lesen parses
 * such text with json::lesen, checks each member's kind and turns any mismatch into a FALSCH error
 * whose words begin "not the metadata of a table of ours". abweichung compares two records only in
 * generations, until, load, parameters and sweep, and gemacht words one side of that difference
 * for a message.
 */
#include "herkunft/herkunft.h"

#include <algorithm>

#include "auftrag/auftrag.h"
#include "herkunft/json.h"

namespace herkunft {

namespace {

using json::Wert;

// Every refusal of well-formed JSON that is not our record passes through here, so all such
// messages share one prefix and the status FALSCH.
aufruf::Fehler fremd(const std::string& was) {
    return {aufruf::FALSCH, "not the metadata of a table of ours: " + was};
}

// Writes the pairs as a one-line JSON object in their stored order, with no sorting or check for
// duplicate names; an empty Paare gives "{}". paareLesen reads members back in the same order, so
// a vector round-trips unchanged.
void paareSchreiben(const Paare& paare, std::string& j) {
    j += '{';
    for (std::size_t i = 0; i < paare.size(); ++i) {
        if (i > 0) j += ", ";
        json::zitat(paare[i].first, j);
        j += ": ";
        json::zitat(paare[i].second, j);
    }
    j += '}';
}

// For messages: {("max_age","12"),("cultures","2")} gives "max_age=12 cultures=2", and no pairs
// give an empty string.
std::string paareText(const Paare& paare) {
    std::string t;
    for (const auto& [name, wert] : paare) {
        if (!t.empty()) t += ' ';
        t.append(name).append("=").append(wert);
    }
    return t;
}

// The member `name` of `in`, named "in.name" in messages, of the kind `art`.
const Wert* mitglied(const Wert& in, std::string_view wo, std::string_view name, Wert::Art art,
                     std::optional<aufruf::Fehler>& fehler) {
    const Wert* w = in.feld(name);
    if (w != nullptr && w->art == art) return w;
    // Indexed by the numeric value of Wert::Art, so this order must stay Null, Bool, Zahl, Text,
    // Liste, Objekt as the enum declares it.
    static constexpr std::string_view ART[] = {"null",     "true or false", "a number",
                                               "a string", "an array",      "an object"};
    // On a missing member or one of the wrong kind, the reason goes into the caller's `fehler` and
    // null comes back; callers return *fehler right after.
    fehler = fremd(std::string(wo) + " has no \"" + std::string(name) + "\" that is " +
                   std::string(ART[static_cast<std::size_t>(art)]));
    return nullptr;
}

// An absent or null member is no error and leaves `paare` as it was, which for an empty Paare
// means defaults or no sweep. Pairs are appended, not assigned.
std::optional<aufruf::Fehler> paareLesen(const Wert& lauf, std::string_view name, Paare& paare) {
    const Wert* w = lauf.feld(name);
    if (w == nullptr || w->art == Wert::Art::Null) return std::nullopt;
    if (w->art != Wert::Art::Objekt)
        return fremd("its \"" + std::string(name) + "\" is not an object");
    for (std::size_t i = 0; i < w->namen.size(); ++i) {
        if (w->werte[i].art != Wert::Art::Text)
            return fremd("its \"" + std::string(name) + "\" has a value that is not a string");
        paare.emplace_back(w->namen[i], w->werte[i].text);
    }
    return std::nullopt;
}

// Accepts only exactly 64 lower-case hexadecimal digits; the same hash in upper case is refused.
bool istSha256(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

// url and spalten stay empty here; the caller sets them once the table's name and header are
// known.
Herkunft fuer(const auftrag::Auftrag& auftrag, std::optional<std::uint64_t> ersteSaat,
              std::optional<Geladen> laden, std::string programm, std::string version,
              std::time_t jetzt) {
    Herkunft h;
    h.programm = std::move(programm);
    h.version = std::move(version);
    h.ersteSaat = ersteSaat;
    h.laeufe = auftrag.laeufe;
    h.generationen = auftrag.generationen;
    h.bisKulturen = auftrag.bisKulturen;
    h.laden = std::move(laden);
    h.erstellt = zeitpunkt(jetzt);
    // The parameters as the command gave them, and a sweep's axes.
    const auftrag::Versuch& v = auftrag.versuch;
    // Only parameters whose `gegeben` flag is set are recorded, in the order of PARAMETER, each as
    // the text wertText gives.
    for (const dezezorizari::ParameterArt& art : dezezorizari::PARAMETER)
        if (v.gegeben[static_cast<std::size_t>(art.wer)])
            h.parameter.emplace_back(std::string(art.name),
                                     dezezorizari::wertText(v.parameter, art.wer));
    for (const auftrag::Achse& achse : v.achsen) {
        std::string werte;
        // An axis with the values "7", "9", "11" is stored as the single text "7,9,11".
        for (const std::string& w : achse.werte) werte += (werte.empty() ? "" : ",") + w;
        h.sweep.emplace_back(std::string(dezezorizari::art(achse.wer).name), werte);
    }
    return h;
}

// Keeps ASCII letters and digits, and turns each other character into one '_'. UTF-8 continuation
// bytes (10xxxxxx) are skipped, so "é" (two bytes) yields a single '_', and "culture 1" gives
// "culture_1".
std::string spaltenName(std::string_view titel) {
    std::string name;
    for (const char c : titel) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            name += c;
        else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) // one '_' a UTF-8 character
            name += '_';
    }
    return name;
}

// Only one trailing '\n' is removed. Every comma starts a new column, so "a,,b" gives three
// columns with an empty middle one, and an empty header gives one column with an empty title.
std::vector<Spalte> spalten(std::string_view kopf, std::string_view datentyp) {
    if (!kopf.empty() && kopf.back() == '\n') kopf.remove_suffix(1);
    std::vector<Spalte> s;
    for (std::size_t von = 0;;) {
        // For the last title find returns npos; clamping it to the size takes the rest of the line
        // and ends the loop.
        const std::size_t komma = std::min(kopf.find(',', von), kopf.size());
        const std::string_view titel = kopf.substr(von, komma - von);
        s.push_back({spaltenName(titel), std::string(titel), std::string(datentyp)});
        if (komma == kopf.size()) return s;
        von = komma + 1;
    }
}

// The result is always 20 characters, such as "2026-12-17T18:05:00Z", well inside the 32-byte
// buffer.
std::string zeitpunkt(std::time_t zeit) {
    std::tm utc{};
    ::gmtime_r(&zeit, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Strings go through json::zitat, so any text round-trips through lesen. Numbers are written in
// plain decimal, the form zahlVon reads back as whole numbers.
std::string schreiben(const Herkunft& h) {
    std::string j = "{\n  \"@context\": ";
    json::zitat(KONTEXT, j);
    j += ",\n  \"url\": ";
    json::zitat(h.url, j);
    j += ",\n  \"dc:created\": ";
    json::zitat(h.erstellt, j);
    j += ",\n  ";
    json::zitat(LAUF, j);
    j += ": {\n    \"program\": ";
    json::zitat(h.programm, j);
    j += ",\n    \"version\": ";
    json::zitat(h.version, j);
    // A missing first seed is written as JSON null, which lesen takes as a run drawing on from a
    // kept state.
    j += ",\n    \"seeds\": {\"first\": " +
         (h.ersteSaat ? std::to_string(*h.ersteSaat) : std::string("null")) +
         ", \"count\": " + std::to_string(h.laeufe) + "}";
    j += ",\n    \"generations\": " + std::to_string(h.generationen);
    j += ",\n    \"until\": ";
    if (h.bisKulturen)
        json::zitat(auftrag::bedingungText(*h.bisKulturen), j);
    else
        j += "null";
    j += ",\n    \"load\": ";
    if (h.laden) {
        j += "{\"file\": ";
        json::zitat(h.laden->datei, j);
        j += ", \"sha256\": ";
        json::zitat(h.laden->sha256, j);
        j += "}";
    } else {
        j += "null";
    }
    j += ",\n    \"parameters\": ";
    paareSchreiben(h.parameter, j);
    j += ",\n    \"sweep\": ";
    paareSchreiben(h.sweep, j);
    // With no columns this writes an empty array split over two lines, which lesen accepts.
    j += "\n  },\n  \"tableSchema\": {\n    \"columns\": [";
    for (std::size_t i = 0; i < h.spalten.size(); ++i) {
        const Spalte& s = h.spalten[i];
        j += i == 0 ? "\n      {\"name\": " : ",\n      {\"name\": ";
        json::zitat(s.name, j);
        j += ", \"titles\": ";
        json::zitat(s.titel, j);
        j += ", \"datatype\": ";
        json::zitat(s.datentyp, j);
        j += "}";
    }
    j += "\n    ]\n  }\n}\n";
    return j;
}

// Checks run in a fixed order and return at the first failure, so only one reason is ever
// reported. Members the code does not ask for are ignored.
aufruf::Ergebnis<Herkunft> lesen(std::string_view text) {
    auto gelesen = json::lesen(text);
    if (auto* f = std::get_if<aufruf::Fehler>(&gelesen)) {
        f->text = "not JSON: " + f->text;
        return std::move(*f);
    }
    const Wert& wurzel = std::get<Wert>(gelesen);
    if (wurzel.art != Wert::Art::Objekt) return fremd("not a JSON object");
    const Wert* kontext = wurzel.feld("@context");
    // The context must be exactly KONTEXT; a missing one or a non-string gives the same message.
    if (kontext == nullptr || kontext->art != Wert::Art::Text || kontext->text != KONTEXT)
        return fremd("its \"@context\" is not \"" + std::string(KONTEXT) + "\"");
    std::optional<aufruf::Fehler> fehler;
    // LAUF in double quotes, used in messages as the place where a member is missing.
    std::string laufName(1, '"');
    laufName.append(LAUF).push_back('"');
    const Wert* lauf = mitglied(wurzel, "the file", LAUF, Wert::Art::Objekt, fehler);
    if (lauf == nullptr) return *fehler;

    Herkunft h;
    // Both helpers write their reason into the shared `fehler`, so after a false result the caller
    // returns *fehler.
    const auto textVon = [&](const Wert& in, std::string_view wo, std::string_view name,
                             std::string& ziel) {
        const Wert* w = mitglied(in, wo, name, Wert::Art::Text, fehler);
        if (w != nullptr) ziel = w->text;
        return w != nullptr;
    };
    // A missing member and a value ganzeZahl does not accept get the same message.
    const auto zahlVon = [&](const Wert& in, std::string_view wo, std::string_view name,
                             std::uint64_t& ziel) {
        const Wert* w = in.feld(name);
        const auto zahl = w != nullptr ? w->ganzeZahl() : std::nullopt;
        if (!zahl)
            fehler = fremd(std::string(wo) + " has no \"" + std::string(name) +
                           "\" that is a whole number");
        else
            ziel = *zahl;
        return zahl.has_value();
    };
    if (!textVon(*lauf, laufName, "program", h.programm) ||
        !textVon(*lauf, laufName, "version", h.version))
        return *fehler;
    const Wert* saaten = mitglied(*lauf, laufName, "seeds", Wert::Art::Objekt, fehler);
    // A run that drew on from a kept world's random state has no first seed.
    const Wert* erste = saaten != nullptr ? saaten->feld("first") : nullptr;
    std::uint64_t saat = 0;
    // A null "first" means no seed. A missing "first" is not null, so it goes on to zahlVon and is
    // refused.
    const bool ohneSaat = erste != nullptr && erste->art == Wert::Art::Null;
    // The || chain stops at the first failure, which leaves that failure's reason in `fehler`.
    if (saaten == nullptr || (!ohneSaat && !zahlVon(*saaten, "its \"seeds\"", "first", saat)) ||
        !zahlVon(*saaten, "its \"seeds\"", "count", h.laeufe) ||
        !zahlVon(*lauf, laufName, "generations", h.generationen))
        return *fehler;
    h.ersteSaat = ohneSaat ? std::nullopt : std::optional<std::uint64_t>(saat);
    // An absent or null "until" leaves bisKulturen empty. A non-string is turned into an error
    // value only so that it reaches the same message as text bedingung rejects.
    if (const Wert* bis = lauf->feld("until"); bis != nullptr && bis->art != Wert::Art::Null) {
        const auto b = bis->art == Wert::Art::Text ? auftrag::bedingung(bis->text)
                                                   : aufruf::Ergebnis<unsigned>(fremd(""));
        if (!std::holds_alternative<unsigned>(b))
            return fremd("its \"until\" is no stop condition of --until");
        h.bisKulturen = std::get<unsigned>(b);
    }
    if (const Wert* l = lauf->feld("load"); l != nullptr && l->art != Wert::Art::Null) {
        Geladen g;
        if (l->art != Wert::Art::Objekt) return fremd("its \"load\" is not an object");
        if (!textVon(*l, "its \"load\"", "file", g.datei) ||
            !textVon(*l, "its \"load\"", "sha256", g.sha256))
            return *fehler;
        // The hash must have the exact form schreiben's source writes; see istSha256.
        if (!istSha256(g.sha256))
            return fremd("its \"load\" has a \"sha256\" that is not 64 hexadecimal digits");
        h.laden = std::move(g);
    }
    if (auto f = paareLesen(*lauf, "parameters", h.parameter)) return *f;
    if (auto f = paareLesen(*lauf, "sweep", h.sweep)) return *f;
    // url and dc:created may be absent and then stay empty, but when present they must be strings.
    if (wurzel.feld("url") != nullptr && !textVon(wurzel, "the file", "url", h.url)) return *fehler;
    if (wurzel.feld("dc:created") != nullptr &&
        !textVon(wurzel, "the file", "dc:created", h.erstellt))
        return *fehler;
    // tableSchema and its columns are required. When the schema is missing, the columns lookup is
    // skipped and its reason stands.
    const Wert* schema = mitglied(wurzel, "the file", "tableSchema", Wert::Art::Objekt, fehler);
    const Wert* liste = schema == nullptr ? nullptr
                                          : mitglied(*schema, "its \"tableSchema\"", "columns",
                                                     Wert::Art::Liste, fehler);
    if (liste == nullptr) return *fehler;
    // Each column must be an object with three strings. A non-object item has no members, so it is
    // refused as lacking "name". An empty list is accepted.
    for (const Wert& s : liste->werte) {
        Spalte spalte;
        if (!textVon(s, "a column", "name", spalte.name) ||
            !textVon(s, "a column", "titles", spalte.titel) ||
            !textVon(s, "a column", "datatype", spalte.datentyp))
            return *fehler;
        h.spalten.push_back(std::move(spalte));
    }
    return h;
}

// Compared in a fixed order and only the first difference is returned. Program, version, url,
// time, seeds, run count and columns never count as a difference.
std::optional<Abweichung> abweichung(const Herkunft& a, const Herkunft& b) {
    if (a.generationen != b.generationen)
        return Abweichung{"--generations", std::to_string(a.generationen),
                          std::to_string(b.generationen)};
    const auto bis = [](const Herkunft& h) -> std::optional<std::string> {
        if (!h.bisKulturen) return std::nullopt;
        return auftrag::bedingungText(*h.bisKulturen);
    };
    if (a.bisKulturen != b.bisKulturen) return Abweichung{"--until", bis(a), bis(b)};
    // Without a load the hash is empty, so two loads differing only in file name count as equal.
    const auto sha = [](const Herkunft& h) { return h.laden ? h.laden->sha256 : std::string(); };
    const auto laden = [](const Herkunft& h) -> std::optional<std::string> {
        if (!h.laden) return std::nullopt;
        return h.laden->datei + " (SHA-256 " + h.laden->sha256 + ")";
    };
    if (a.laden.has_value() != b.laden.has_value() || sha(a) != sha(b))
        return Abweichung{"--load", laden(a), laden(b)};
    // No pairs map to no value, so gemacht words that side as "without --param".
    const auto paare = [](const Paare& p) -> std::optional<std::string> {
        if (p.empty()) return std::nullopt;
        return paareText(p);
    };
    // Paare compare in order, so the same pairs given in another order count as a difference.
    if (a.parameter != b.parameter)
        return Abweichung{"--param", paare(a.parameter), paare(b.parameter)};
    if (a.sweep != b.sweep) return Abweichung{"--sweep", paare(a.sweep), paare(b.sweep)};
    return std::nullopt;
}

// ("--until", "single-culture") gives "with --until single-culture", and an empty value gives
// "without --until".
std::string gemacht(const std::string& option, const std::optional<std::string>& wert) {
    return wert ? "with " + option + " " + *wert : "without " + option;
}

} // namespace herkunft
