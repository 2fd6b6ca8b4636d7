// The rules' values the window runs by: read from --param as the runner
// reads them, shown and changed in the Verlauf window, kept by Ctrl+S in the
// world file's parameters line and taken again by Ctrl+O and --load.
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "aufruf/status.h"
#include "dezezorizari/parameter.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

// The values, and whether they were named at all (by --param, an opened
// file's line or a change in the Verlauf window): a world kept then names
// them, as the runner's dumps do once --param is given. Unnamed defaults
// keep every file as it always was.
struct Regeln {
    dezezorizari::Parameter parameter{};
    bool genannt = false;

    bool nennen() const { return genannt || parameter != dezezorizari::Parameter{}; }
    // The values as the course keeps them: none where they are not named.
    std::optional<dezezorizari::Parameter> werte() const {
        return nennen() ? std::optional(parameter) : std::nullopt;
    }
    friend bool operator==(const Regeln&, const Regeln&) = default;
};

// The values of --param NAME=VALUE (each text as given), read by the
// runner's code with its messages; with a world file `dateiName` loaded whose
// line names `datei`, a --param that contradicts it is refused as the
// runner refuses it, and what no --param gives is the file's.
aufruf::Ergebnis<Regeln> regelnLesen(const std::vector<std::string>& texte,
                                     const std::optional<dezezorizari::Parameter>& datei = {},
                                     const std::string& dateiName = {});

// The values a parameter takes, in the window's words: "1 bis 255".
QString werteText(dezezorizari::ParameterName wer);

// The compact part of the Verlauf window: one control for each parameter.
class Parameterwahl : public QWidget {
    Q_OBJECT

public:
    explicit Parameterwahl(QWidget* parent = nullptr);

    // Shows `p`; nothing is reported back.
    void zeigen(const dezezorizari::Parameter& p);
    const dezezorizari::Parameter& gezeigt() const { return gezeigt_; }
    // Called with the values the user chose, where they differ from those shown.
    std::function<void(const dezezorizari::Parameter&)> geaendert;

    // The control of a parameter: a QSpinBox for a number, a QLineEdit for
    // start, a QCheckBox for foreign-males.
    QWidget* feld(dezezorizari::ParameterName wer) const;
    // Says what a text refused was not, until the next change.
    QLabel* hinweis = nullptr;
    // One row of controls, or two columns of them where the window is narrow.
    void anordnen(bool schmal);

private:
    void anzeigen();
    void aendern(dezezorizari::ParameterName wer, const QString& text);

    dezezorizari::Parameter gezeigt_{};
    std::array<QWidget*, dezezorizari::PARAMETER_ANZAHL> felder_{};
    std::array<QLabel*, dezezorizari::PARAMETER_ANZAHL> beschriftungen_{}; // none for a check box
    QGridLayout* raster_ = nullptr;
    QLabel* titel_ = nullptr;
    bool schmal_ = false;
};
