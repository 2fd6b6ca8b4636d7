/*
 * Saves bytes, streamed pieces or an image through the runner's Ausgabe, turning each failure into
 * a message text. It also shows errors in a message box that hands the keyboard back once the box
 * closes.
 */
#include "umain/ablage.h"

#include <QBuffer>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "dateien/ausgabe.h"
#include "umain/meldungen.h"

std::optional<QString> ablegen(const QString& pfad, const QByteArray& inhalt) {
    // The bytes go as a single piece, which always counts as made.
    return ablegen(pfad, [&inhalt](const std::function<void(std::string_view)>& schreiben) {
        schreiben(std::string_view(inhalt.constData(), static_cast<std::size_t>(inhalt.size())));
        return true;
    });
}

std::optional<QString> ablegen(const QString& pfad, const Stueckweise& inhalt) {
    // A name the dialog gives is a file's, never the runner's "-" for its
    // standard output.
    const std::string name = pfad == QLatin1String("-") ? "./-" : pfad.toStdString();
    auto ziel = sim::Ziel::von(name);
    if (const auto* fehler = std::get_if<sim::Fehler>(&ziel)) return meldung(*fehler);
    auto offen = sim::Ausgabe::oeffnen(std::get<sim::Ziel>(ziel), stdout, "the save",
                                       sim::Ausgabe::Inhalt::Bytes);
    if (const auto* fehler = std::get_if<sim::Fehler>(&offen)) return meldung(*fehler);
    sim::Ausgabe& ausgabe = *std::get<std::unique_ptr<sim::Ausgabe>>(offen);
    // Every piece is written first. The file is renamed into place only after it closed without
    // error and the content was made.
    const bool gemacht = inhalt([&ausgabe](std::string_view teil) { ausgabe.schreibe(teil); });
    if (auto fehler = ausgabe.schliessen()) return meldung(*fehler);
    if (!gemacht) // the file beside its target goes with `ausgabe`
        return QStringLiteral("Die Daten für %1 lassen sich nicht lesen").arg(pfad);
    if (auto fehler = ausgabe.umbenennen()) return meldung(*fehler);
    return std::nullopt;
}

std::optional<QString> bildAblegen(const QString& pfad, const QImage& bild) {
    // The image is encoded in memory first, so an image that cannot be made writes nothing.
    QByteArray png;
    QBuffer puffer(&png);
    if (!puffer.open(QIODevice::WriteOnly) || !bild.save(&puffer, "PNG"))
        return QStringLiteral("Das Bild für %1 lässt sich nicht machen").arg(pfad);
    return ablegen(pfad, png);
}

void wiederAktivieren(QWidget& fenster) {
    if (!fenster.isVisible()) return;
    fenster.activateWindow();
    if (QWidget* fokus = fenster.focusWidget()) fokus->setFocus(Qt::OtherFocusReason);
}

void fehlerZeigen(QWidget& eltern, QWidget& zurueck, const QString& text) {
    auto* kasten =
        new QMessageBox(QMessageBox::Warning, eltern.windowTitle(), text, QMessageBox::Ok, &eltern);
    // open() shows the box without blocking, and WA_DeleteOnClose frees it once it closes.
    kasten->setAttribute(Qt::WA_DeleteOnClose);
    // With zurueck as context, Qt drops the connection if zurueck is destroyed first.
    QObject::connect(kasten, &QMessageBox::finished, &zurueck,
                     [&zurueck] { wiederAktivieren(zurueck); });
    kasten->open();
}
