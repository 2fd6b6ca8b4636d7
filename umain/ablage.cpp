#include "umain/ablage.h"

#include <QBuffer>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "aufruf/status.h"
#include "dateien/ausgabe.h"

namespace {

QString text(const sim::Fehler& fehler) {
    return QString::fromStdString(aufruf::worte(fehler, aufruf::Stimme::Laeufer));
}

} // namespace

std::optional<QString> ablegen(const QString& pfad, const QByteArray& inhalt) {
    // A name the dialog gives is a file's, never the runner's "-" for its
    // standard output.
    const std::string name = pfad == QLatin1String("-") ? "./-" : pfad.toStdString();
    auto ziel = sim::Ziel::von(name);
    if (const auto* fehler = std::get_if<sim::Fehler>(&ziel)) return text(*fehler);
    auto offen = sim::Ausgabe::oeffnen(std::get<sim::Ziel>(ziel), stdout, "the save",
                                       sim::Ausgabe::Inhalt::Bytes);
    if (const auto* fehler = std::get_if<sim::Fehler>(&offen)) return text(*fehler);
    sim::Ausgabe& ausgabe = *std::get<std::unique_ptr<sim::Ausgabe>>(offen);
    ausgabe.schreibe(std::string_view(inhalt.constData(), static_cast<std::size_t>(inhalt.size())));
    if (auto fehler = ausgabe.schliessen()) return text(*fehler);
    if (auto fehler = ausgabe.umbenennen()) return text(*fehler);
    return std::nullopt;
}

std::optional<QString> bildAblegen(const QString& pfad, const QImage& bild) {
    QByteArray png;
    QBuffer puffer(&png);
    if (!puffer.open(QIODevice::WriteOnly) || !bild.save(&puffer, "PNG"))
        return QStringLiteral("cannot make the picture for %1").arg(pfad);
    return ablegen(pfad, png);
}
