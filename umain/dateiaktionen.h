// Ctrl+S, Ctrl+O and the picture, on the window's keys and in both grids'
// menu: the world the grids show kept as a world file, a world file opened,
// both grids kept as a PNG. A world kept names the rules' values where they
// were named; a world opened that names them brings them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "dateien/weltdatei.h"
#include "dezezorizari/dezezorizari.h"
#include "dezezorizari/parameter.h"
#include "umain/parameterwahl.h"

class QAction;
class QWidget;

class Dateiaktionen {
public:
    // What of the window the actions read and change.
    struct Fenster {
        QWidget& fenster; // the dialogs' and message boxes' parent
        QWidget& spielfeld;
        QWidget& kulturmonitor;
        // What a save's first line and state line say: the seed, or what the
        // world is instead, the generation, the rules' values where they are
        // named and the random source's state.
        std::function<weltdatei::Kopf()> kopf;
        // Takes an opened world into A as the generation its file names,
        // the random state where the file keeps one and the rules' values
        // where it names them.
        std::function<void(const weltdatei::Inhalt& inhalt)> uebernehmen;
    };
    explicit Dateiaktionen(Fenster fenster);
    Dateiaktionen(const Dateiaktionen&) = delete;
    Dateiaktionen& operator=(const Dateiaktionen&) = delete;

    QAction* actWeltSpeichern = nullptr;
    QAction* actWeltOeffnen = nullptr;
    QAction* actBildSpeichern = nullptr;

    // What the actions ask for a file with; a file dialog unless a test puts
    // its own here. An empty name is a dialog cancelled.
    enum class Wahl { WeltSpeichern, WeltOeffnen, BildSpeichern };
    std::function<QString(Wahl)> dateiWaehlen;

    // The steps behind the actions; the error, as the message box shows it,
    // where one fails. Nothing changes then, and no file is left behind.
    std::optional<QString> weltSpeichern(const QString& pfad) const;
    std::optional<QString> weltOeffnen(const QString& pfad);
    std::optional<QString> bildSpeichern(const QString& pfad) const;
    // What a save writes of the world the grids show now.
    QByteArray weltText() const;
    // Both grids as the window shows them, with the strip between them.
    QImage gridsBild() const;

private:
    void ausfuehren(Wahl wahl);

    Fenster f_;
};
