// An output file that appears only when the run ends well: it is written to
// a temporary file beside the target and renamed into place at the end, so a
// failed or interrupted run never leaves a half-written or clobbered file.
#pragma once

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Ausgabe {
public:
    // Opens the temporary file beside `ziel`; the error otherwise.
    static std::unique_ptr<Ausgabe> oeffnen(const std::string& ziel, std::string& fehler);
    // A stream of the caller's, standard output say, written as it goes.
    static std::unique_ptr<Ausgabe> strom(std::FILE* datei, std::string name);
    ~Ausgabe();

    void schreibe(std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), datei_) != text.size() && fehler_ == 0)
            fehler_ = errno != 0 ? errno : EIO;
    }
    const std::string& name() const { return ziel_; }
    // Writes out what is buffered and closes the file; returns the error,
    // naming the file, if anything failed since it was opened.
    std::optional<std::string> schliessen();
    // Moves the closed file into place.
    std::optional<std::string> umbenennen();

private:
    Ausgabe(std::FILE* datei, std::string ziel, std::string temp, bool eigen)
        : datei_(datei), ziel_(std::move(ziel)), temp_(std::move(temp)), eigen_(eigen) {}
    std::FILE* datei_;
    std::string ziel_;
    std::string temp_; // empty where the target is written to directly
    bool eigen_;       // we opened datei_ and close it
    int fehler_ = 0;   // errno of the first failed write
    bool zu_ = false;
    bool fertig_ = false;
};
