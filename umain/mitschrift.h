// What the window keeps of the generations it shows: each one's counts, as
// the runner's CSV has them, and the cultures' course for the chart.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/parameter.h"
#include "zaehlen/verlauf.h"
#include "zaehlen/zaehlung.h"

// The generations shown since the population was thrown or opened: each
// one's counts as the runner's CSV lines, and the cultures' course averaged
// into at most sim::PUNKTE points, in bounded memory and disk at any pace.
//
// Every generation's counts are kept for the first GANZ generations, packed
// into 20 bytes, the newest BLOCK of them in memory and the others in a file
// of its own that the system removes with the program (at most 200 MB).
// Beyond, every k-th generation is kept, in at most DUENN rows in memory, k
// doubling whenever they fill. Memory: at most 80 KB of rows in waiting,
// 1.3 MB of thinned rows, the chart's points (96 KB) and the chart as it was
// before each time its points were joined (at most once for each doubling
// of the generations, 96 KB each), about 4 MB for a course of 10^11
// generations.
class Mitschrift {
public:
    static constexpr std::uint64_t GANZ = 10'000'000;
    static constexpr std::size_t BLOCK = 4096, DUENN = std::size_t{1} << 16;
    // The same rule at other sizes, for a test to reach its edges quickly.
    struct Grenzen {
        std::uint64_t ganz = GANZ;
        std::size_t block = BLOCK, duenn = DUENN;
    };

    Mitschrift();
    explicit Mitschrift(Grenzen grenzen);
    ~Mitschrift();
    Mitschrift(Mitschrift&&) noexcept;
    Mitschrift& operator=(Mitschrift&&) noexcept;

    // The rules' values a generation was shown by, where the window names
    // them: the data then begin with the runner's parameter columns, as its
    // --param gives them, each row with the values of its generation. None:
    // the defaults, unnamed.
    using Werte = std::optional<dezezorizari::Parameter>;

    // Starts anew at `generation`, the world shown now.
    void beginnen(std::uint64_t generation, const sim::Zaehlung& zaehlung, const Werte& werte = {});
    // The next generation shown, from the sweep's census.
    void hinzu(std::uint64_t generation, const sim::Zaehlung& zaehlung, const Werte& werte = {});
    // The last generation taken back, `jetzt` the census of the one shown
    // again; and the counts of the one shown replaced after a stroke of the
    // pen. The chart's sums are as they were, and its points apart again
    // where that generation joined them.
    void zurueck(const sim::Zaehlung& jetzt);
    void ersetzen(const sim::Zaehlung& zaehlung);
    // An older course, kept for a step back: only its last counts and a
    // coarser chart stay, in a few KB.
    void verdichten();

    // The memory the course takes, and the bytes of its file.
    std::size_t bytes() const;
    std::uint64_t plattenBytes() const { return dateiBytes_; }

    std::uint64_t generation() const { return generation_; }
    std::uint64_t erste() const { return erste_; }
    const sim::Zaehlung& zaehlung() const { return zaehlung_; }
    // The course over the generations since the first, counted from 0.
    const sim::Verlauf& verlauf() const { return verlauf_; }

    // What `dazodizi-sim --stats` writes for the same generations up to
    // `bis`, for those kept: handed to `schreiben` piece by piece. False
    // where the file cannot be read back.
    using Schreiben = std::function<void(std::string_view)>;
    bool csv(const Schreiben& schreiben, std::uint64_t bis = UINT64_MAX) const;
    QByteArray csv() const;
    // Empty where every generation up to `bis` is kept; else which are, in words.
    QString luecke(std::uint64_t bis = UINT64_MAX) const;

private:
    // A generation's counts in the CSV's order, each in the 11 bits a count
    // of the world's 1920 cells needs.
    using Zeile = std::array<std::uint8_t, 20>;
    static constexpr std::size_t FELDER = sim::STUFENFELDER.size() + dezezorizari::KULTUREN;
    static_assert(dezezorizari::ZELLEN < (1 << 11) && FELDER * 11 <= 8 * sizeof(Zeile));
    static Zeile zeile(const sim::Zaehlung& z);
    static sim::Zaehlung zaehlung(const Zeile& zeile);
    struct Schliessen {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // The rows in waiting to the file; where it cannot be written, those
    // kept so far are all kept in full, and the thinned rows begin there.
    void ablegen();
    void zeileWeg();

    std::vector<Zeile> puffer_; // rows imDatei_ on, in full
    std::unique_ptr<std::FILE, Schliessen> datei_;
    std::uint64_t imDatei_ = 0, dateiBytes_ = 0;
    Grenzen grenzen_;
    std::uint64_t ganz_ = grenzen_.ganz; // the rows kept in full
    std::vector<Zeile> duenn_;           // rows ganz_ + j * schritt_
    std::uint64_t schritt_ = 1;
    std::vector<std::pair<std::uint64_t, sim::Verlauf>> vorZusammenlegen_;
    sim::Verlauf verlauf_ = sim::Verlauf::offen(sim::PUNKTE);
    bool verdichtet_ = false;
    sim::Zaehlung zaehlung_;
    std::uint64_t generation_ = 0, erste_ = 0, anzahl_ = 0; // anzahl_: generations in the course
    // From which generation on each of the values held: one entry for each
    // change the user made, so a few.
    std::vector<std::pair<std::uint64_t, Werte>> werte_;
};
