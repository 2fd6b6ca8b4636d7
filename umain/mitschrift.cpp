/*
 * Keeps the counts of each generation shown, packed into rows of 11-bit fields. Rows below index
 * ganz_ are kept whole: they gather in puffer_ and go in blocks to a temporary file. Later rows
 * are kept only at every schritt_-th index in duenn_, and that stride doubles whenever duenn_
 * fills. Every generation also goes into the chart verlauf_, and werte_ notes the rules' values
 * wherever they change. csv streams the rows out in generation order.
 */
#include "umain/mitschrift.h"

#include <unistd.h>

#include <algorithm>
#include <string>

using dezezorizari::KULTUREN;

namespace {

// Width of each packed field, so a field holds 0 to 2047. A row holds every STUFENFELDER field,
// then cultures 1 to KULTUREN.
constexpr unsigned BITS = 11;

} // namespace

Mitschrift::Mitschrift() : Mitschrift(Grenzen{}) {}
Mitschrift::Mitschrift(Grenzen grenzen) : grenzen_(grenzen) {}
Mitschrift::~Mitschrift() = default;
Mitschrift::Mitschrift(Mitschrift&&) noexcept = default;
Mitschrift& Mitschrift::operator=(Mitschrift&&) noexcept = default;

// Packs the low bits first. With the first fields 5 and 3: 5 becomes the first byte and leaves 3
// bits pending; 3 is shifted up past them, so the second byte is 24, with 6 zero bits left
// pending.
Mitschrift::Zeile Mitschrift::zeile(const sim::Zaehlung& z) {
    Zeile zeile{};
    std::size_t byte = 0;
    std::uint32_t vorrat = 0; // bits not yet in a byte
    unsigned bits = 0;
    const auto feld = [&](std::uint32_t wert) {
        vorrat |= (wert & ((1U << BITS) - 1)) << bits;
        for (bits += BITS; bits >= 8; bits -= 8, vorrat >>= 8)
            zeile[byte++] = static_cast<std::uint8_t>(vorrat);
    };
    for (const sim::Stufenfeld& f : sim::STUFENFELDER) feld(z.*f.wert);
    for (int k = 1; k <= KULTUREN; ++k) feld(z.kultur[static_cast<std::size_t>(k)]);
    if (bits > 0) zeile[byte] = static_cast<std::uint8_t>(vorrat);
    return zeile;
}

// Reads the fields back in the order zeile wrote them, adding a byte at a time until 11 bits are
// pending. kultur[0] is not stored in a row.
sim::Zaehlung Mitschrift::zaehlung(const Zeile& zeile) {
    sim::Zaehlung z;
    std::size_t byte = 0;
    std::uint32_t vorrat = 0;
    unsigned bits = 0;
    const auto feld = [&] {
        for (; bits < BITS; bits += 8) vorrat |= std::uint32_t{zeile[byte++]} << bits;
        const std::uint32_t wert = vorrat & ((1U << BITS) - 1);
        vorrat >>= BITS;
        bits -= BITS;
        return wert;
    };
    for (const sim::Stufenfeld& f : sim::STUFENFELDER) z.*f.wert = feld();
    for (int k = 1; k <= KULTUREN; ++k) z.kultur[static_cast<std::size_t>(k)] = feld();
    return z;
}

void Mitschrift::beginnen(std::uint64_t generation, const sim::Zaehlung& zaehlung,
                          const Werte& werte) {
    *this = Mitschrift(grenzen_);
    erste_ = generation;
    generation_ = generation;
    hinzu(generation, zaehlung, werte);
}

void Mitschrift::hinzu(std::uint64_t generation, const sim::Zaehlung& zaehlung,
                       const Werte& werte) {
    // Values are noted only where they differ from the last entry. The same values for generations
    // 0 to 9 and others from 10 on give two entries, (0, first) and (10, second).
    if (werte_.empty() || werte_.back().second != werte) werte_.emplace_back(generation, werte);
    const std::uint64_t i = anzahl_++;
    generation_ = generation;
    zaehlung_ = zaehlung;
    // Copies the chart before it merges at index i. zurueck then puts this copy back instead of
    // taking the counts out of a merged chart.
    if (verlauf_.zusammenlegenBei(i) && !verdichtet_) vorZusammenlegen_.emplace_back(i, verlauf_);
    verlauf_.hinzu(i, zaehlung);
    if (verdichtet_) return;
    if (i < ganz_) {
        puffer_.push_back(zeile(zaehlung));
        if (puffer_.size() >= grenzen_.block) ablegen();
        return;
    }
    const std::uint64_t abstand = i - ganz_;
    // Example: with ganz_ 100, schritt_ 1 and room for 4 rows, indices 100 to 103 fill duenn_. At
    // 104 it is full, so it keeps 100 and 102, the stride becomes 2, and 104 is kept.
    if (abstand % schritt_ != 0) return;
    if (duenn_.size() >= grenzen_.duenn) {
        // Full: every second row goes, and every 2k-th generation is kept.
        const std::size_t bleiben = (duenn_.size() + 1) / 2;
        for (std::size_t j = 0; j < bleiben; ++j) duenn_[j] = duenn_[2 * j];
        duenn_.resize(bleiben);
        schritt_ *= 2;
        if (abstand % schritt_ != 0) return;
    }
    duenn_.push_back(zeile(zaehlung));
}

void Mitschrift::ablegen() {
    // The file is made at the first flush. Each block is written at imDatei_ rows in, so a row
    // that zeileWeg or ersetzen took back gets written over.
    if (!datei_) datei_.reset(std::tmpfile());
    const std::size_t n = puffer_.size();
    const bool geschrieben =
        datei_ &&
        std::fseek(datei_.get(), static_cast<long>(imDatei_ * sizeof(Zeile)), SEEK_SET) == 0 &&
        std::fwrite(puffer_.data(), sizeof(Zeile), n, datei_.get()) == n &&
        std::fflush(datei_.get()) == 0;
    // From here on every hinzu takes the thinned branch, since ganz_ is no longer above the row
    // index. The rows already in the file stay readable for csv.
    if (!geschrieben) {
        // No room on the disk: the rows in waiting begin the thinned rows.
        ganz_ = imDatei_;
        duenn_ = std::move(puffer_);
        puffer_.clear();
        return;
    }
    imDatei_ += n;
    dateiBytes_ = std::max(dateiBytes_, imDatei_ * sizeof(Zeile));
    puffer_.clear();
}

// The row of the last generation, where it is kept.
void Mitschrift::zeileWeg() {
    const std::uint64_t i = anzahl_ - 1;
    if (verdichtet_) return;
    // A row in the file is taken back by moving the write position back one row. A thinned row is
    // dropped only where the last index sat on the stride.
    if (i < ganz_) {
        if (puffer_.empty())
            --imDatei_; // the next rows written go over it
        else
            puffer_.pop_back();
    } else if ((i - ganz_) % schritt_ == 0 && !duenn_.empty()) {
        duenn_.pop_back();
    }
}

void Mitschrift::zurueck(const sim::Zaehlung& jetzt) {
    // The first generation is never taken back. jetzt must be the counts of the generation before
    // the last, since that generation's row may not be kept.
    if (anzahl_ < 2) return;
    const std::uint64_t i = anzahl_ - 1;
    if (!vorZusammenlegen_.empty() && vorZusammenlegen_.back().first == i) {
        verlauf_ = std::move(vorZusammenlegen_.back().second);
        vorZusammenlegen_.pop_back();
    } else {
        verlauf_.weg(i, zaehlung_);
    }
    zeileWeg();
    --anzahl_;
    --generation_;
    zaehlung_ = jetzt;
    if (werte_.back().first > generation_) werte_.pop_back();
}

void Mitschrift::ersetzen(const sim::Zaehlung& zaehlung) {
    const std::uint64_t i = anzahl_ - 1;
    verlauf_.weg(i, zaehlung_);
    verlauf_.hinzu(i, zaehlung);
    zaehlung_ = zaehlung;
    if (verdichtet_) return;
    if (i < ganz_) {
        if (puffer_.empty())
            --imDatei_; // written anew with the next rows
        else
            puffer_.pop_back();
        puffer_.push_back(zeile(zaehlung));
    } else if ((i - ganz_) % schritt_ == 0 && !duenn_.empty()) {
        duenn_.back() = zeile(zaehlung);
    }
}

void Mitschrift::verdichten() {
    // Once coarse, only the last counts, the values and a chart of PUNKTE/8 points remain. hinzu
    // still moves these on, and only beginnen brings rows back.
    if (verdichtet_) return;
    verdichtet_ = true;
    puffer_ = {};
    duenn_ = {};
    datei_.reset();
    imDatei_ = dateiBytes_ = 0;
    vorZusammenlegen_ = {};
    verlauf_.vergroebern(sim::PUNKTE / 8);
}

std::size_t Mitschrift::bytes() const {
    // The embedded chart's size is already in sizeof(Mitschrift), and each kept copy's size is in
    // the vector's capacity, so both are subtracted from their bytes(). The temporary file on disk
    // is not counted.
    std::size_t n = sizeof(Mitschrift) + (puffer_.capacity() + duenn_.capacity()) * sizeof(Zeile) +
                    verlauf_.bytes() - sizeof(sim::Verlauf) +
                    vorZusammenlegen_.capacity() * sizeof(vorZusammenlegen_[0]) +
                    werte_.capacity() * sizeof(werte_[0]);
    for (const auto& [i, v] : vorZusammenlegen_) n += v.bytes() - sizeof(sim::Verlauf);
    return n;
}

// The lines are made by the runner's own code, from the counts kept, and
// handed on a piece at a time: a long course is never in memory as text.
bool Mitschrift::csv(const Schreiben& schreiben, std::uint64_t bis) const {
    constexpr std::size_t STUECK = 1 << 16;
    // Parameter columns appear only where some generation named values. Entries without values
    // write the default Parameter's columns.
    const bool spaltig = std::any_of(werte_.begin(), werte_.end(),
                                     [](const auto& w) { return w.second.has_value(); });
    std::string text = spaltig ? dezezorizari::spaltenKopf() : std::string();
    text += sim::Zaehlung::csvKopf();
    // The rows come in the order of their generations, and so do the values.
    std::size_t abschnitt = 0;
    std::string vorn =
        spaltig ? dezezorizari::spalten(werte_.front().second.value_or(dezezorizari::Parameter{}))
                : std::string();
    const auto zeileSchreiben = [&](const sim::Zaehlung& z, std::uint64_t generation) {
        if (spaltig) {
            bool neu = false;
            for (; abschnitt + 1 < werte_.size() && werte_[abschnitt + 1].first <= generation;
                 ++abschnitt)
                neu = true;
            if (neu)
                vorn = dezezorizari::spalten(
                    werte_[abschnitt].second.value_or(dezezorizari::Parameter{}));
            text += vorn;
        }
        z.csvZeile(generation, text);
        if (text.size() >= STUECK) {
            schreiben(text);
            text.clear();
        }
    };
    const std::uint64_t letzte = std::min(generation_, bis);
    if (letzte < erste_) {
        schreiben(text);
        return true;
    }
    const std::uint64_t zeilen = verdichtet_ ? 0 : std::min(letzte - erste_ + 1, ganz_);
    std::vector<Zeile> gelesen(BLOCK);
    for (std::uint64_t i = 0; i < std::min(zeilen, imDatei_); i += BLOCK) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(BLOCK, imDatei_ - i));
        const auto bytes = static_cast<ssize_t>(n * sizeof(Zeile));
        // A short read ends the export with false, and the text still pending is never handed on.
        if (::pread(fileno(datei_.get()), gelesen.data(), static_cast<std::size_t>(bytes),
                    static_cast<off_t>(i * sizeof(Zeile))) != bytes)
            return false;
        for (std::size_t j = 0; j < n && i + j < zeilen; ++j)
            zeileSchreiben(zaehlung(gelesen[j]), erste_ + i + j);
    }
    for (std::uint64_t i = imDatei_; i < zeilen; ++i)
        zeileSchreiben(zaehlung(puffer_[static_cast<std::size_t>(i - imDatei_)]), erste_ + i);
    std::uint64_t geschrieben = zeilen > 0 ? erste_ + zeilen - 1 : UINT64_MAX;
    if (!verdichtet_)
        for (std::size_t j = 0; j < duenn_.size(); ++j) {
            // Thinned row j is generation erste_ + ganz_ + j·schritt_. Example: with erste_ 0,
            // ganz_ 100, schritt_ 4, duenn_ holding 100 to 116 and generation_ 118, rows 0 to 99
            // go out, then 100, 104, 108, 112 and 116, then 118 from zaehlung_.
            const std::uint64_t g = erste_ + ganz_ + j * schritt_;
            if (g > letzte) break;
            zeileSchreiben(zaehlung(duenn_[j]), g);
            geschrieben = g;
        }
    // The generation shown is always known.
    if (letzte == generation_ && geschrieben != generation_) zeileSchreiben(zaehlung_, generation_);
    schreiben(text);
    return true;
}

QByteArray Mitschrift::csv() const {
    QByteArray alles;
    csv([&alles](std::string_view teil) {
        alles.append(teil.data(), static_cast<qsizetype>(teil.size()));
    });
    return alles;
}

QString Mitschrift::luecke(std::uint64_t bis) const {
    const std::uint64_t letzte = std::min(generation_, bis);
    const auto zahl = [](std::uint64_t n) { return QString::number(static_cast<qulonglong>(n)); };
    if (verdichtet_)
        return QStringLiteral("Von diesem Verlauf ist nur noch Generation %1 erhalten.")
            .arg(zahl(generation_));
    // Empty where the range fits within the whole rows or nothing has been thinned. Example:
    // erste_ 0, ganz_ 100, schritt_ 4 and letzte 118 give "Generation 0 bis 99 vollständig, danach
    // jede 4. Generation bis 118."
    if (letzte < erste_ || letzte - erste_ < ganz_ || schritt_ == 1) return {};
    return QStringLiteral("Generation %1 bis %2 vollständig, danach jede %3. Generation bis %4.")
        .arg(zahl(erste_), zahl(erste_ + ganz_ - 1), zahl(schritt_), zahl(letzte));
}
