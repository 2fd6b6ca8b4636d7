/*
 * Builds a Start from a loaded world file and derives the header that a world kept after a run
 * writes. A file without random state starts at generation 0 with no kept state. A file with state
 * starts at its generation and, when no seed of its own is given, draws on from that state.
 */
#include "ensemble/start.h"

#include "aufruf/zahl.h"

namespace sim {

using weltdatei::Herkunft;

weltdatei::Kopf Start::kopfDanach(std::optional<std::uint64_t> saat, std::uint64_t letzte,
                                  const dezezorizari::Mt19937Quelle& q) const {
    weltdatei::Kopf k;
    k.generation = letzte;
    k.zufall = q.stand();
    // There are three cases. A random start keeps the run's seed. A run drawing on from the file's
    // state takes the seed and origin that weiterVon gives for the file's header. Any other run
    // says only that it came from a file.
    if (!datei) {
        k.saat = saat;
    } else if (quelle) {
        const weltdatei::Ursprung u = weltdatei::weiterVon(datei->kopf);
        k.saat = u.saat;
        k.herkunft = u.herkunft;
    } else {
        k.herkunft = Herkunft::Datei;
    }
    return k;
}

aufruf::Ergebnis<Start> startVon(const weltdatei::Inhalt& inhalt, bool eigeneSaat,
                                 std::uint64_t generationen, const std::string& name) {
    Start start;
    const weltdatei::Inhalt& d = start.datei.emplace(inhalt);
    if (!d.kopf.zufall) return start; // counted from 0, as a loaded world always was
    start.generation = d.kopf.generation.value_or(0);
    if (!eigeneSaat) start.quelle = dezezorizari::Mt19937Quelle::aus(*d.kopf.zufall);
    // Subtracting rather than adding cannot overflow. From generation 10, any generationen above
    // GROESSTE_ZAHL - 10 is refused.
    if (generationen > aufruf::GROESSTE_ZAHL - start.generation) {
        aufruf::Fehler f(aufruf::FALSCH, "goes past generation " +
                                             std::to_string(aufruf::GROESSTE_ZAHL) +
                                             " from generation " +
                                             std::to_string(start.generation) + " of " + name);
        f.argument = "generations";
        return f;
    }
    return start;
}

} // namespace sim
