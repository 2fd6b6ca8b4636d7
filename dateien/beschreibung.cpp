/*
 * Locates, reads and fingerprints the records of provenance kept beside tables. beschreibungPfad
 * makes a record's path by appending herkunft::ENDUNG to the resolved path of a regular file.
 * beschreibungLesen resolves a table's name through Ziel::von, stats and size-checks the record
 * there and parses it with herkunft::lesen; a missing table or record counts as no record.
 * fingerabdruck pairs a world file's path with the SHA-256 of its current bytes.
 */
#include "dateien/beschreibung.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "herkunft/sha256.h"

namespace sim {

namespace {

// Far more than a record of ours with every column and parameter.
constexpr off_t GROESSTE = 1 << 20;

} // namespace

std::optional<herkunft::Geladen> fingerabdruck(const std::string& pfad) {
    if (pfad.empty()) return std::nullopt;
    // The whole file is read in binary, with no size limit.
    std::ifstream datei(pfad, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
    return herkunft::Geladen{pfad, herkunft::sha256(text)};
}

std::string beschreibungPfad(const Ziel& ziel) {
    if (ziel.art != Ziel::Art::Datei) return {};
    // ziel.pfad is the path the name resolves to, so a link and its target share one record.
    std::string pfad = ziel.pfad;
    return pfad.append(herkunft::ENDUNG);
}

std::variant<std::optional<herkunft::Herkunft>, Fehler>
beschreibungLesen(const std::string& tabelle) {
    const auto ziel = Ziel::von(tabelle);
    if (const auto* f = std::get_if<Fehler>(&ziel)) return *f;
    const std::string pfad = beschreibungPfad(std::get<Ziel>(ziel));
    struct stat info {};
    // Only ENOENT makes the record absent; any other stat failure goes on to the checks and the
    // open below.
    if (pfad.empty() || !std::get<Ziel>(ziel).gibtEs ||
        (::stat(pfad.c_str(), &info) != 0 && errno == ENOENT))
        return std::optional<herkunft::Herkunft>();
    const auto falsch = [&](const std::string& was) {
        Fehler f(FALSCH, was);
        f.datei = pfad;
        return f;
    };
    if (S_ISDIR(info.st_mode))
        return falsch("a directory, where the metadata of " + tabelle + " belongs");
    // Size is checked before reading, so a huge file is never loaded.
    if (info.st_size > GROESSTE) return falsch("larger than any metadata of ours");
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) return Fehler{FALSCH, "cannot read " + pfad + ": " + std::strerror(errno)};
    const std::string text{std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
    // Reaching the end is normal here; only bad() marks a failed read.
    if (datei.bad()) return Fehler{FALSCH, "cannot read " + pfad + ": " + std::strerror(errno)};
    auto gelesen = herkunft::lesen(text);
    // herkunft::lesen's own words are kept, and falsch adds the record's file to them.
    if (auto* f = std::get_if<Fehler>(&gelesen)) return falsch(f->text);
    return std::optional<herkunft::Herkunft>(std::move(std::get<herkunft::Herkunft>(gelesen)));
}

} // namespace sim
