// The windows' saves, by the runner's own file rule: a file is written
// beside its target and renamed into place, keeping its mode; a link is
// followed to its target and stays; a device is written as it is. A save
// that fails leaves nothing behind.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Writes `inhalt` to `pfad`; the error, as a message box shows it, where it fails.
std::optional<QString> ablegen(const QString& pfad, const QByteArray& inhalt);
// The same for a picture, as PNG.
std::optional<QString> bildAblegen(const QString& pfad, const QImage& bild);
