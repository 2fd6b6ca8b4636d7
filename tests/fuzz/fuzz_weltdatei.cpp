// Any bytes given to the world-file loader give either a world that passes
// the loader's own checks, and writes and reads back as itself with the same
// first line, or an error that names the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "dateien/weltdatei.h"
#include "tests/gemeinsam/zustaende.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view text(reinterpret_cast<const char*>(daten), groesse);
    const auto gelesen = weltdatei::lesen(text, "fuzz");
    if (const auto* fehler = std::get_if<aufruf::Fehler>(&gelesen)) {
        if (aufruf::worte(*fehler, aufruf::Stimme::Laeufer).rfind("fuzz:", 0) != 0 ||
            fehler->status != aufruf::FALSCH)
            std::abort(); // says where
        return 0;
    }
    const weltdatei::Inhalt& inhalt = std::get<weltdatei::Inhalt>(gelesen);
    for (const auto& spalte : inhalt.welt.Z)
        for (const auto& zelle : spalte)
            if (!zustaende::imBereich(zelle)) std::abort();
    std::string geschrieben;
    weltdatei::kopfSchreiben(inhalt.kopf, geschrieben);
    weltdatei::schreiben(inhalt.welt, geschrieben);
    const auto wieder = weltdatei::lesen(geschrieben, "wieder");
    const auto* w = std::get_if<weltdatei::Inhalt>(&wieder);
    if (w == nullptr || !(w->welt == inhalt.welt) || !(w->kopf == inhalt.kopf)) std::abort();
    return 0;
}
