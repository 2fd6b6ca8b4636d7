// The runner's run beside the window's: the worlds its dump holds.
#pragma once

#include <QFile>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

#include "dezezorizari/dezezorizari.h"
#include "sim/simulation.h"
#include "tests/gemeinsam/weltdateien.h"

// The worlds of the runner's dump for `args` into `dump`, generation by
// generation; none where the runner fails.
inline std::vector<dezezorizari::RAUM> laufDesRunners(const std::vector<std::string>& args,
                                                      const QString& dump) {
    std::FILE* leer = std::fopen("/dev/null", "w");
    sim::Umgebung u;
    u.aus = leer;
    u.fehler = leer;
    std::vector<std::string> alle = args;
    alle.insert(alle.end(), {"--dump", dump.toStdString(), "--quiet"});
    const int status = sim::laufen(alle, u);
    std::fclose(leer);
    std::vector<dezezorizari::RAUM> welten;
    if (status != 0) return welten;
    QFile f(dump);
    if (!f.open(QIODevice::ReadOnly)) return welten;
    const std::string text = f.readAll().toStdString();
    for (std::size_t anfang = 0; anfang < text.size();) {
        const std::size_t ende = text.find("\n# generation ", anfang + 1);
        const auto w = weltdateien::gelesen(
            text.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang + 1),
            "dump");
        if (!w) return {};
        welten.push_back(*w);
        anfang = ende == std::string::npos ? text.size() : ende + 1;
    }
    return welten;
}
