// The windows' saves, by the runner's own file rule: a file is written
// beside its target and renamed into place, keeping its mode; a link is
// followed to its target and stays; a device is written as it is. A save
// that fails leaves nothing behind. A failed save, and the dialogs around
// it, give the keyboard back to the window that had it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class QWidget;

// Writes `inhalt` to `pfad`; the error, as a message box shows it, where it fails.
std::optional<QString> ablegen(const QString& pfad, const QByteArray& inhalt);
// The same for what `inhalt` hands to the function it is given, piece by
// piece; false from it is a content that could not be made.
using Stueckweise = std::function<bool(const std::function<void(std::string_view)>&)>;
std::optional<QString> ablegen(const QString& pfad, const Stueckweise& inhalt);
// The same for a picture, as PNG.
std::optional<QString> bildAblegen(const QString& pfad, const QImage& bild);

// A dialog or a message box that closes hands the keyboard to nobody where
// no window manager hands it back: `fenster`, which had it, takes it again.
void wiederAktivieren(QWidget& fenster);
// Shows `text` in a message box over `eltern`; once it closes, `zurueck`
// has the keyboard again.
void fehlerZeigen(QWidget& eltern, QWidget& zurueck, const QString& text);
