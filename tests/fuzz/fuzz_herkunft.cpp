// Any bytes given to the reader of a table's record give either a record
// that writes and reads back as itself, or a refusal (FALSCH) that says
// whether the file is not JSON or not ours.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "herkunft/herkunft.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view text(reinterpret_cast<const char*>(daten), groesse);
    const auto gelesen = herkunft::lesen(text);
    if (const auto* fehler = std::get_if<aufruf::Fehler>(&gelesen)) {
        if (fehler->status != aufruf::FALSCH ||
            (fehler->text.rfind("not JSON: line ", 0) != 0 &&
             fehler->text.rfind("not the metadata of a table of ours: ", 0) != 0))
            std::abort();
        return 0;
    }
    const herkunft::Herkunft& h = std::get<herkunft::Herkunft>(gelesen);
    const auto wieder = herkunft::lesen(herkunft::schreiben(h));
    const auto* w = std::get_if<herkunft::Herkunft>(&wieder);
    if (w == nullptr || !(*w == h)) std::abort();
    return 0;
}
