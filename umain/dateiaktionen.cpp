#include "umain/dateiaktionen.h"

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QPixmap>
#include <QWidget>

#include <string>
#include <utility>
#include <variant>

#include "aufruf/status.h"
#include "dateien/weltdatei.h"
#include "umain/ablage.h"
#include "umain/meldungen.h"

Dateiaktionen::Dateiaktionen(Fenster fenster) : f_(std::move(fenster)) {
    QWidget& w = f_.fenster;
    const auto aktion = [this, &w](const char* text, const QKeySequence& taste, Wahl wahl) {
        auto* a = new QAction(QString::fromUtf8(text), &w);
        a->setShortcut(taste);
        QObject::connect(a, &QAction::triggered, &w, [this, wahl] { ausfuehren(wahl); });
        w.addAction(a); // the key works anywhere in the window
        return a;
    };
    actWeltSpeichern = aktion("Welt speichern…", QKeySequence::Save, Wahl::WeltSpeichern);
    actWeltOeffnen = aktion("Welt öffnen…", QKeySequence::Open, Wahl::WeltOeffnen);
    actBildSpeichern = aktion("Bild speichern…", QKeySequence(), Wahl::BildSpeichern);
    for (QWidget* gitter : {&f_.spielfeld, &f_.kulturmonitor}) {
        gitter->addActions({actWeltSpeichern, actWeltOeffnen, actBildSpeichern});
        gitter->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    dateiWaehlen = [&w](Wahl wahl) {
        const QString welten = QStringLiteral("Welten (*.txt);;Alle Dateien (*)");
        switch (wahl) {
        case Wahl::WeltSpeichern:
            return QFileDialog::getSaveFileName(&w, QStringLiteral("Welt speichern"),
                                                QStringLiteral("welt.txt"), welten);
        case Wahl::WeltOeffnen:
            return QFileDialog::getOpenFileName(&w, QStringLiteral("Welt öffnen"), QString(),
                                                welten);
        case Wahl::BildSpeichern:
            return QFileDialog::getSaveFileName(&w, QStringLiteral("Bild speichern"),
                                                QStringLiteral("welt.png"),
                                                QStringLiteral("PNG-Bilder (*.png)"));
        }
        return QString();
    };
}

// What is saved is taken when the key is pressed, not when the dialog is
// confirmed: the timer may run on meanwhile, and the user keeps what was
// on the screen.
void Dateiaktionen::ausfuehren(Wahl wahl) {
    std::optional<QByteArray> inhalt;
    if (wahl == Wahl::WeltSpeichern) inhalt = weltText();
    QImage bild;
    if (wahl == Wahl::BildSpeichern) bild = gridsBild();
    const QString pfad = dateiWaehlen(wahl);
    wiederAktivieren(f_.fenster);
    if (pfad.isEmpty()) return;
    std::optional<QString> fehler;
    if (wahl == Wahl::WeltOeffnen) {
        fehler = weltOeffnen(pfad);
    } else if (wahl == Wahl::WeltSpeichern) {
        fehler = ablegen(pfad, *inhalt);
    } else {
        fehler = bildAblegen(pfad, bild);
    }
    if (fehler) fehlerZeigen(f_.fenster, f_.fenster, *fehler);
}

QByteArray Dateiaktionen::weltText() const {
    std::string text;
    weltdatei::kopfSchreiben(f_.kopf(), text);
    weltdatei::schreiben(dezezorizari::A, text);
    return QByteArray::fromStdString(text);
}

std::optional<QString> Dateiaktionen::weltSpeichern(const QString& pfad) const {
    return ablegen(pfad, weltText());
}

// The world from a file, at the generation its first line names (0 where
// it names none), going on from its random state where it keeps one, by the
// rules' values it names.
std::optional<QString> Dateiaktionen::weltOeffnen(const QString& pfad) {
    auto gelesen = weltdatei::laden(pfad.toStdString());
    if (const auto* fehler = std::get_if<aufruf::Fehler>(&gelesen)) return meldung(*fehler);
    const weltdatei::Inhalt& inhalt = std::get<weltdatei::Inhalt>(gelesen);
    f_.uebernehmen(inhalt);
    return std::nullopt;
}

QImage Dateiaktionen::gridsBild() const {
    return f_.fenster.grab(f_.spielfeld.geometry().united(f_.kulturmonitor.geometry())).toImage();
}
