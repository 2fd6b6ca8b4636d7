// Any bytes given to the world-file loader give either a world that passes
// the loader's own checks, and writes and reads back as itself, or an error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "weltdatei.h"
#include "zustaende.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view text(reinterpret_cast<const char*>(daten), groesse);
    dezezorizari::RAUM welt{};
    welt(1, 1).ALTER = 99;
    const dezezorizari::RAUM vorher = welt;
    const auto fehler = weltdatei::lesen(text, "fuzz", welt);
    if (fehler) {
        if (fehler->rfind("fuzz:", 0) != 0 || !(welt == vorher))
            std::abort(); // says where; changes nothing
        return 0;
    }
    for (const auto& spalte : welt.Z)
        for (const auto& zelle : spalte)
            if (!zustaende::imBereich(zelle)) std::abort();
    std::string geschrieben;
    weltdatei::schreiben(welt, geschrieben);
    dezezorizari::RAUM wieder{};
    if (weltdatei::lesen(geschrieben, "wieder", wieder) || !(wieder == welt)) std::abort();
    return 0;
}
