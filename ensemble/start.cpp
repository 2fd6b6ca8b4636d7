#include "ensemble/start.h"

#include <utility>

#include "aufruf/zahl.h"

namespace sim {

using weltdatei::Herkunft;

weltdatei::Kopf Start::kopfDanach(std::optional<std::uint64_t> saat, std::uint64_t letzte,
                                  const dezezorizari::Mt19937Quelle& q) const {
    weltdatei::Kopf k;
    k.generation = letzte;
    k.zufall = q.stand();
    if (!datei) {
        k.saat = saat;
    } else if (quelle && datei->kopf.saat && !datei->kopf.herkunft) {
        k.saat = datei->kopf.saat; // went on as that seed's run
    } else {
        k.herkunft = quelle ? datei->kopf.herkunft.value_or(Herkunft::Datei) : Herkunft::Datei;
    }
    return k;
}

aufruf::Ergebnis<Start> startVon(weltdatei::Inhalt inhalt, bool eigeneSaat,
                                 std::uint64_t generationen, const std::string& name) {
    Start start;
    const weltdatei::Inhalt& d = start.datei.emplace(std::move(inhalt));
    if (!d.kopf.zufall) return start; // counted from 0, as a loaded world always was
    start.generation = d.kopf.generation.value_or(0);
    if (!eigeneSaat) start.quelle = dezezorizari::Mt19937Quelle::aus(*d.kopf.zufall);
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
