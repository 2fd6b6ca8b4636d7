/*
 * Reads the rules' values from --param texts through the runner's own parsing, and builds the
 * Verlauf window's controls for them. Parameterwahl keeps the values on show in gezeigt_. Every
 * edit of a control goes through aendern, which parses the text with wertSetzen and then does one
 * of two things: it refuses the text with a note in hinweis, or it hands a differing value to
 * geaendert. Where geaendert is not set, aendern shows the value itself. anzeigen writes gezeigt_
 * back into each control with its signals blocked, so that showing a value never reports a change.
 * anordnen places the same widgets either in one row or in two columns.
 */
#include "umain/parameterwahl.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <utility>
#include <variant>

#include "auftrag/versuch.h"

using dezezorizari::art;
using dezezorizari::Parameter;
using dezezorizari::PARAMETER;
using dezezorizari::ParameterName;

namespace {

// What each parameter means, in the window's words, in the table's order.
constexpr std::array<const char*, dezezorizari::PARAMETER_ANZAHL> BEDEUTUNG = {
    "Ein Tier stirbt, wenn sein Alter, um eins erhöht, diesen Wert erreichte.",
    "Ein junges Männchen, das erwachsen wird, zieht 0 bis n−1: 1 bis 9 ist seine Macht, jeder "
    "andere Wert tötet es.",
    "Eine neue zufällige Population („Zufall“) ist leer, jung oder erwachsen im Verhältnis E:Y:A.",
    "Eine neue zufällige Population („Zufall“) zieht ihre Kulturen von 1 bis zu diesem Wert.",
    "Ob ein erwachsenes Männchen einer anderen Kultur in der Nachbarschaft ein Jungtier tötet.",
};

// Turns the parameter's table name from UTF-8 into a QString; the explicit size means no
// terminating zero is needed.
QString name(ParameterName wer) {
    const std::string_view n = art(wer).name;
    return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

// Indexes BEDEUTUNG, felder_, beschriftungen_ and versuch.gegeben by the enumerator's value.
std::size_t stelle(ParameterName wer) {
    return static_cast<std::size_t>(wer);
}

} // namespace

// Each text is split into NAME and VALUE by auftrag::paar, and the first failure is returned as it
// is. versuchLesen then checks the whole set as the runner does. genannt is true where the Versuch
// reports its values on, or where a file was given, even if its line holds the defaults.
aufruf::Ergebnis<Regeln> regelnLesen(const std::vector<std::string>& texte,
                                     const std::optional<Parameter>& datei,
                                     const std::string& dateiName) {
    auftrag::VersuchsEingabe eingabe;
    for (const std::string& text : texte) {
        auto paar = auftrag::paar(text, "param");
        if (auto* f = std::get_if<aufruf::Fehler>(&paar)) return std::move(*f);
        eingabe.parameter.push_back(std::get<std::pair<std::string, std::string>>(std::move(paar)));
    }
    auto gelesen = auftrag::versuchLesen(eingabe);
    if (auto* f = std::get_if<aufruf::Fehler>(&gelesen)) return std::move(*f);
    auftrag::Versuch versuch = std::get<auftrag::Versuch>(std::move(gelesen));
    if (datei) {
        if (auto f = versuch.geladen(*datei, dateiName, "param")) return std::move(*f);
        // start and cultures act on the next "Zufall" alone: the file's, where
        // no --param gives them, as Ctrl+O takes them.
        for (const ParameterName wer : {ParameterName::Start, ParameterName::Kulturen})
            if (!versuch.gegeben[stelle(wer)])
                dezezorizari::wertSetzen(versuch.parameter, wer,
                                         dezezorizari::wertText(*datei, wer));
    }
    return Regeln{versuch.parameter, versuch.an() || datei.has_value()};
}

// Start and foreign-males are described in words of their own; each number parameter falls through
// to its table range, so kleinster 1 and groesster 9 give "1 bis 9".
QString werteText(ParameterName wer) {
    switch (wer) {
    case ParameterName::Start:
        return QStringLiteral("E:Y:A, je 0 bis 255, Summe 1 bis 255");
    case ParameterName::FremdeMaennchen:
        return QStringLiteral("on oder off");
    case ParameterName::MaxAlter:
    case ParameterName::MaennchenZug:
    case ParameterName::Kulturen:
        break;
    }
    return QStringLiteral("%1 bis %2").arg(art(wer).kleinster).arg(art(wer).groesster);
}

// Every control reports through aendern, so typed and clicked changes take one path. The layout is
// placed only after all the controls exist, by anordnen(false), and anzeigen then fills them from
// gezeigt_.
Parameterwahl::Parameterwahl(QWidget* parent) : QWidget(parent) {
    raster_ = new QGridLayout(this);
    raster_->setContentsMargins(0, 0, 0, 0);
    titel_ = new QLabel(QStringLiteral("Parameter:"), this);
    for (const dezezorizari::ParameterArt& a : PARAMETER) {
        const ParameterName wer = a.wer;
        QWidget* feld = nullptr;
        switch (wer) {
        case ParameterName::Start: {
            auto* text = new QLineEdit(this);
            // "255:255:255" is the longest start text, 11 characters; the width adds 12 pixels to
            // its advance.
            text->setMaxLength(11);
            text->setFixedWidth(
                QFontMetrics(font()).horizontalAdvance(QStringLiteral("255:255:255")) + 12);
            connect(text, &QLineEdit::editingFinished, this,
                    [this, text, wer] { aendern(wer, text->text()); });
            feld = text;
            break;
        }
        case ParameterName::FremdeMaennchen: {
            auto* schalter = new QCheckBox(name(wer), this);
            // The checked state is set on a copy of gezeigt_ and turned into the parameter's own
            // text, so that aendern parses it like a typed value.
            connect(schalter, &QCheckBox::toggled, this, [this, wer](bool an) {
                Parameter p = gezeigt_;
                p.fremdeMaennchen = an;
                aendern(wer, QString::fromStdString(dezezorizari::wertText(p, wer)));
            });
            feld = schalter;
            break;
        }
        case ParameterName::MaxAlter:
        case ParameterName::MaennchenZug:
        case ParameterName::Kulturen: {
            auto* zahl = new QSpinBox(this);
            zahl->setRange(a.kleinster, a.groesster);
            zahl->setKeyboardTracking(false); // a value typed is one change, not one a digit
            connect(zahl, &QSpinBox::valueChanged, this,
                    [this, wer](int wert) { aendern(wer, QString::number(wert)); });
            feld = zahl;
            break;
        }
        }
        feld->setToolTip(
            QStringLiteral("%1: %2 (%3)")
                .arg(name(wer), QString::fromUtf8(BEDEUTUNG[stelle(wer)]), werteText(wer)));
        if (wer != ParameterName::FremdeMaennchen) {
            auto* beschriftung = new QLabel(name(wer), this);
            beschriftung->setBuddy(feld);
            beschriftungen_[stelle(wer)] = beschriftung;
        }
        felder_[stelle(wer)] = feld;
    }
    hinweis = new QLabel(this);
    anordnen(false);
    anzeigen();
}

void Parameterwahl::anordnen(bool schmal) {
    // The early return needs a layout already built: in the constructor raster_->count() is 0, so
    // the first call always arranges.
    if (schmal_ == schmal && raster_->count() > 0) return;
    schmal_ = schmal;
    while (QLayoutItem* platz = raster_->takeAt(0)) delete platz; // not the widget it holds
    // Clears the stretch of the other arrangement, or else an old column would keep taking the
    // spare width.
    for (int spalte = 0; spalte < raster_->columnCount(); ++spalte)
        raster_->setColumnStretch(spalte, 0);
    // Wide: one row, the note after the last control. Narrow: the title
    // above two columns of controls, the note below them, wrapped.
    constexpr int ALLE = static_cast<int>(dezezorizari::PARAMETER_ANZAHL);
    const int jeZeile = schmal ? 2 : ALLE;
    const int oben = schmal ? 1 : 0, links = schmal ? 0 : 1;
    raster_->addWidget(titel_, 0, 0, 1, schmal ? 2 * jeZeile : 1);
    for (std::size_t i = 0; i < felder_.size(); ++i) {
        // Narrow, with jeZeile 2, oben 1 and links 0: control i=3 goes to row 2 and column 2, its
        // label at 2 and the control at 3. Wide: i=3 goes to row 0, column 7, right of the title.
        const int zeile = oben + static_cast<int>(i) / jeZeile;
        const int spalte = links + 2 * (static_cast<int>(i) % jeZeile);
        // In columns a control keeps its own width, as it has in the row.
        const Qt::Alignment wie = schmal ? Qt::AlignLeft : Qt::Alignment();
        if (beschriftungen_[i] != nullptr) {
            raster_->addWidget(beschriftungen_[i], zeile, spalte);
            raster_->addWidget(felder_[i], zeile, spalte + 1, wie);
        } else {
            // The check box carries its own name, so it spans both the label's column and the
            // control's column.
            raster_->addWidget(felder_[i], zeile, spalte, 1, 2, wie);
        }
    }
    hinweis->setWordWrap(schmal);
    if (schmal) {
        // Rows are rounded up. For example, five controls in rows of two take three rows, so the
        // note goes in row 4.
        const int unten = oben + (ALLE + jeZeile - 1) / jeZeile;
        raster_->addWidget(hinweis, unten, 0, 1, 2 * jeZeile);
        // Narrow: the last control column takes the spare width, so the columns stay at the left.
        // Wide: the note's own column takes it.
        raster_->setColumnStretch(2 * jeZeile - 1, 1);
    } else {
        raster_->addWidget(hinweis, 0, links + 2 * jeZeile);
        raster_->setColumnStretch(links + 2 * jeZeile, 1);
    }
    raster_->invalidate();
    updateGeometry(); // the window's layout asks for the new least size
}

QWidget* Parameterwahl::feld(ParameterName wer) const {
    return felder_[stelle(wer)];
}

void Parameterwahl::zeigen(const Parameter& p) {
    if (p == gezeigt_) return; // asked after every generation: a text being typed stays
    gezeigt_ = p;
    anzeigen();
}

// Signals are blocked so that setValue, setText and setChecked do not call aendern again. The spin
// box takes the number parsed from the value's text, and the check box takes the field directly.
void Parameterwahl::anzeigen() {
    for (const dezezorizari::ParameterArt& a : PARAMETER) {
        QWidget* f = felder_[stelle(a.wer)];
        const QSignalBlocker still(f);
        const QString text = QString::fromStdString(dezezorizari::wertText(gezeigt_, a.wer));
        if (auto* zahl = qobject_cast<QSpinBox*>(f))
            zahl->setValue(text.toInt());
        else if (auto* zeile = qobject_cast<QLineEdit*>(f))
            zeile->setText(text);
        else if (auto* schalter = qobject_cast<QCheckBox*>(f))
            schalter->setChecked(gezeigt_.fremdeMaennchen);
    }
}

// A refused text leaves a note and resets every control to gezeigt_, so the bad text does not
// stay. Where geaendert is set, gezeigt_ stays until that handler calls zeigen.
void Parameterwahl::aendern(ParameterName wer, const QString& text) {
    Parameter p = gezeigt_;
    if (!dezezorizari::wertSetzen(p, wer, text.toStdString())) {
        hinweis->setText(
            QStringLiteral("„%1“ ist kein Wert von %2: %3").arg(text, name(wer), werteText(wer)));
        anzeigen();
        return;
    }
    hinweis->clear();
    if (p == gezeigt_) {
        anzeigen(); // "01:1:1" is 1:1:1
        return;
    }
    if (geaendert)
        geaendert(p);
    else
        zeigen(p);
}
