/*
 * Turns each aufruf::Fehler into one German sentence for the window's message box. systemtext maps
 * an errno value to words through a small table, and ort builds a prefix naming the file, line and
 * column. meldung picks the sentence by the error's Grund and fills it from the error's fields.
 * Grund::Sonst, and any value the switch does not name, get the runner's own words from
 * aufruf::worte.
 */
#include "umain/meldungen.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using G = aufruf::Fehler::Grund;

// One errno value and the German words the window shows for it.
struct Systemtext {
    int nummer;
    const char* text;
};

// The system's reasons a file is not read or written, as the window says them.
constexpr Systemtext SYSTEMTEXTE[] = {
    {ENOENT, "Datei oder Ordner gibt es nicht"},
    {EACCES, "keine Berechtigung"},
    {EPERM, "nicht erlaubt"},
    {ENOTDIR, "ein Teil des Pfades ist kein Ordner"},
    {EISDIR, "ein Ordner"},
    {ELOOP, "zu viele symbolische Verknüpfungen"},
    {ENAMETOOLONG, "der Name ist zu lang"},
    {ENOSPC, "kein Platz mehr auf dem Datenträger"},
    {EDQUOT, "das Kontingent ist erschöpft"},
    {EROFS, "das Dateisystem ist nur lesbar"},
    {EIO, "Ein-/Ausgabefehler"},
    {EBUSY, "belegt"},
    {ETXTBSY, "belegt"},
};

QString systemtext(int nummer) {
    // The first match wins. EBUSY and ETXTBSY both read "belegt".
    for (const auto& [n, text] : SYSTEMTEXTE)
        if (n == nummer) return QString::fromUtf8(text);
    // Any number the table lacks shows as its value plus the C library's text, decoded in the
    // local encoding, so every error still gets words.
    return QStringLiteral("Systemfehler %1 (%2)")
        .arg(nummer)
        .arg(QString::fromLocal8Bit(std::strerror(nummer)));
}

// QString::number ignores the locale, so numbers in messages carry no grouping separators.
QString zahl(std::uint64_t n) {
    return QString::number(n);
}

// Where in a world file: "welt.txt, Zeile 4, Spalte 7: "; an empty file has
// no line to name.
QString ort(const aufruf::Fehler& f) {
    QString ort = QString::fromStdString(f.datei);
    // A line of 0 counts as no line. With datei "welt.txt", zeile 0 and no spalte, the prefix is
    // just "welt.txt: ".
    if (f.zeile && *f.zeile > 0) ort += QStringLiteral(", Zeile %1").arg(zahl(*f.zeile));
    if (f.spalte) ort += QStringLiteral(", Spalte %1").arg(zahl(*f.spalte));
    return ort + QStringLiteral(": ");
}

} // namespace

// One text for every Grund, without a default: a new one does not compile
// without its words.
QString meldung(const aufruf::Fehler& f) {
    // pfad names the file when it fails to open or write as a whole; ort names it by datei for
    // faults inside the file's text.
    const QString pfad = QString::fromStdString(f.pfad);
    const QString lesen = QStringLiteral("%1 lässt sich nicht lesen: ").arg(pfad);
    const QString schreiben = QStringLiteral("%1 lässt sich nicht schreiben: ").arg(pfad);
    // Prefix for an error in one cell: the place, then the cell's text as it was read, in quotes.
    const QString zelle =
        ort(f) + QStringLiteral("Zelle „%1“: ").arg(QString::fromStdString(f.wert));
    const QString form = QStringLiteral("STATUS:ALTER:GESCHLECHT:KULTUR:MACHT");
    // Built only for the two range cases; where no bereich is given, both bounds print as 0.
    const auto ausserhalb = [&f, &zelle] {
        return zelle + QStringLiteral("%1 %2 liegt außerhalb von %3 bis %4")
                           .arg(QString::fromStdString(f.feld), zahl(f.zahl),
                                zahl(f.bereich ? f.bereich->von : 0),
                                zahl(f.bereich ? f.bereich->bis : 0));
    };
    switch (f.grund) {
    case G::Sonst:
        return QString::fromStdString(aufruf::worte(f, aufruf::Stimme::Laeufer));
    case G::NichtLesbar:
        return lesen + systemtext(f.systemfehler);
    case G::Verzeichnis:
        return lesen + QStringLiteral("ein Ordner, keine Weltdatei");
    case G::ZuGross:
        return lesen + QStringLiteral("größer als 16 MiB, keine Weltdatei");
    case G::KeinText:
        // Shows the offending byte as two upper-case hex digits, so zahl 9 gives "0x09" and 171
        // gives "0xAB". A missing zeichen prints as 0.
        return ort(f) +
               QStringLiteral("keine Weltdatei: Byte 0x%1 an Zeichen %2 (eine "
                              "Weltdatei ist reiner Text)")
                   .arg(QStringLiteral("%1").arg(f.zahl, 2, 16, QLatin1Char('0')).toUpper(),
                        zahl(f.zeichen.value_or(0)));
    case G::ReiheZuViel:
        return ort(f) +
               QStringLiteral("eine 25. Reihe; eine Welt hat genau 24 Reihen zu 80 Zellen");
    case G::ZelleZuViel:
        return ort(f) + QStringLiteral("eine 81. Zelle; eine Reihe hat genau 80 Zellen");
    case G::ZuWenigZellen:
        return ort(f) + QStringLiteral("Reihe %1 hat %2 Zellen; eine Reihe hat genau 80")
                            .arg(zahl(f.reihe.value_or(0)), zahl(f.zahl));
    case G::ZuWenigReihen:
        return ort(f) + QStringLiteral("die Datei endet nach %1 Reihen; eine Welt hat genau 24")
                            .arg(zahl(f.zahl));
    case G::OhneTrenner:
        return zelle + QStringLiteral("erwartet wird %1").arg(form);
    case G::OhneZahl:
        return zelle + QStringLiteral("erwartet wird %1, fünf Dezimalzahlen").arg(form);
    case G::ZuVieleZiffern:
        return zelle + QStringLiteral("eine Zahl hat mehr als drei Ziffern");
    case G::FeldAusserhalb:
        return ausserhalb();
    case G::FeldAusserhalbLebend:
        return ausserhalb() + QStringLiteral(" für eine lebende Zelle");
    case G::LeerMitWerten:
        return zelle +
               QStringLiteral("eine leere Zelle (STATUS 0) hat GESCHLECHT, KULTUR und MACHT 0");
    case G::ZustandVerdorben:
        return ort(f) +
               QStringLiteral("die Zeile des Zufallszustands ist abgeschnitten oder verändert");
    case G::ZustandFremd:
        return ort(f) + QStringLiteral("ein Zufallszustand der Form „%1“, die diese Version "
                                       "nicht liest")
                            .arg(QString::fromStdString(f.wert));
    case G::ZustandDoppelt:
        return ort(f) + QStringLiteral("eine zweite Zeile mit einem Zufallszustand");
    case G::NichtSchreibbar:
        return schreiben + systemtext(f.systemfehler);
    case G::SchreibVerzeichnis:
        return schreiben + QStringLiteral("ein Ordner");
    }
    // Reached only if grund holds a value that none of the cases names; it then reads as Sonst
    // does.
    return QString::fromStdString(aufruf::worte(f, aufruf::Stimme::Laeufer));
}
