// The window's own words for what went wrong with a file: a world file that
// cannot be opened or read, a save that cannot be written. Made in German
// from the error's parts; the runner and Python keep their English words.
#pragma once

#include <QString>

#include "aufruf/status.h"

// "welt.txt, Zeile 4, Spalte 7: Zelle „2:0:1:12:3“: KULTUR 12 liegt außerhalb
// von 1 bis 9 für eine lebende Zelle"; the runner's words for an error of
// no reader's (Grund::Sonst).
QString meldung(const aufruf::Fehler& f);
