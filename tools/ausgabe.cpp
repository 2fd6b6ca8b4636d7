/*
 * Writes an output in one of three ways: through a temporary file beside the target that is
 * renamed over it at the end, straight into an existing device or pipe, or into a stream the
 * caller owns. oeffnen picks the way by calling stat on the target. schreibe keeps the first
 * errno. schliessen flushes, closes and reports that error, and umbenennen then moves the
 * temporary into place. The destructor unlinks a temporary that was never handed to umbenennen, so
 * an Ausgabe dropped after a failure leaves the target as it was.
 */
#include "ausgabe.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<Ausgabe> Ausgabe::oeffnen(const std::string& ziel, std::string& fehler) {
    struct stat info {};
    const bool gibtEs = ::stat(ziel.c_str(), &info) == 0;
    // A directory is refused here, because mkstemp and rename would otherwise fail later with a
    // less clear message.
    if (gibtEs && S_ISDIR(info.st_mode)) {
        fehler = "cannot write " + ziel + ": it is a directory";
        return nullptr;
    }
    if (gibtEs && !S_ISREG(info.st_mode)) {
        // A device or pipe (/dev/null, /dev/stdout) is written to as it is:
        // renaming a file over it would replace it.
        std::FILE* datei = std::fopen(ziel.c_str(), "wb");
        if (datei == nullptr) {
            fehler = "cannot write " + ziel + ": " + std::strerror(errno);
            return nullptr;
        }
        // The temporary name stays empty, so umbenennen does nothing and the destructor unlinks
        // nothing for this target.
        return std::unique_ptr<Ausgabe>(new Ausgabe(datei, ziel, {}, true));
    }
    // Example: "out/a.csv" gives the temporary "out/.a.csv.XXXXXX", and "a.csv" gives
    // ".a.csv.XXXXXX". The rename therefore stays within one directory.
    const std::size_t schnitt = ziel.find_last_of('/');
    const std::string ordner =
        schnitt == std::string::npos ? std::string() : ziel.substr(0, schnitt + 1);
    const std::string basis = schnitt == std::string::npos ? ziel : ziel.substr(schnitt + 1);
    std::string temp = ordner + "." + basis + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        fehler = "cannot write " + ziel + ": " + std::strerror(errno);
        return nullptr;
    }
    // mkstemp makes the file private; the finished file gets the usual mode.
    const mode_t maske = ::umask(0);
    ::umask(maske);
    ::fchmod(fd, 0666 & ~maske);
    std::FILE* datei = ::fdopen(fd, "wb");
    if (datei == nullptr) {
        fehler = "cannot write " + ziel + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return nullptr;
    }
    // setvbuf must come before the first write; the buffer is 1 MiB.
    std::setvbuf(datei, nullptr, _IOFBF, 1 << 20);
    return std::unique_ptr<Ausgabe>(new Ausgabe(datei, ziel, std::move(temp), true));
}

std::unique_ptr<Ausgabe> Ausgabe::strom(std::FILE* datei, std::string name) {
    return std::unique_ptr<Ausgabe>(new Ausgabe(datei, std::move(name), {}, false));
}

Ausgabe::~Ausgabe() {
    // Only a stream this object opened and has not yet closed is closed here.
    if (!zu_ && eigen_) std::fclose(datei_);
    if (!fertig_ && !temp_.empty()) ::unlink(temp_.c_str());
}

std::optional<std::string> Ausgabe::schliessen() {
    // errno is cleared first, so a failure that sets no errno is reported as EIO rather than as an
    // old code; only the first error is ever kept.
    errno = 0;
    if (std::fflush(datei_) != 0 && fehler_ == 0) fehler_ = errno != 0 ? errno : EIO;
    if (std::ferror(datei_) && fehler_ == 0) fehler_ = EIO;
    if (eigen_) {
        zu_ = true;
        if (std::fclose(datei_) != 0 && fehler_ == 0) fehler_ = errno != 0 ? errno : EIO;
    }
    if (fehler_ == 0) return std::nullopt;
    return "cannot write " + ziel_ + ": " + std::strerror(fehler_);
}

std::optional<std::string> Ausgabe::umbenennen() {
    // fertig_ is set before the rename, so the destructor does not unlink again after a failed
    // rename has already removed the temporary.
    fertig_ = true;
    if (temp_.empty()) return std::nullopt;
    if (std::rename(temp_.c_str(), ziel_.c_str()) == 0) return std::nullopt;
    const std::string grund = std::strerror(errno);
    ::unlink(temp_.c_str());
    return "cannot write " + ziel_ + ": " + grund;
}
