/*
 * Resolves an output path to what will really be written, and opens it. Ziel::von walks the path
 * with lstat through up to 40 links and records its kind, identity and, for a regular file, its
 * mode and owner; Ziel::gleich compares two results to find outputs that would write into each
 * other. Ausgabe::oeffnen turns a Ziel into a stream: standard output, a duplicate of a
 * descriptor, the target opened for appending, or a temporary file beside a regular file. Calls go
 * schreibe, schliessen, then umbenennen for a file kept beside; the destructor closes what is
 * still open and removes a temporary never moved into place.
 */
#include "dateien/ausgabe.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace sim {

namespace {

// "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::string ordnerVon(const std::string& pfad) {
    const std::size_t schnitt = pfad.find_last_of('/');
    if (schnitt == std::string::npos) return ".";
    return schnitt == 0 ? "/" : pfad.substr(0, schnitt);
}

// "a/b" gives "b"; a path ending in a slash gives an empty name.
std::string blattVon(const std::string& pfad) {
    const std::size_t schnitt = pfad.find_last_of('/');
    return schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
}

// Every such error is a FEHLSCHLAG, carrying the system's text, the name as given and the errno.
Fehler fehlerText(const std::string& name, int fehler) {
    Fehler f{FEHLSCHLAG, "cannot write " + name + ": " + std::strerror(fehler)};
    f.grund = Fehler::Grund::NichtSchreibbar;
    f.pfad = name;
    f.systemfehler = fehler;
    return f;
}

// A link in a folder of /proc names an open descriptor, not a path: what it
// seems to point at (a file, "pipe:[123]") must never be replaced. Of this
// process's own descriptors, the number; -2 for one of another process's.
std::optional<int> deskriptorLink(const std::string& link) {
#ifdef __linux__
    struct statfs fs {};
    const std::string ordner = ordnerVon(link);
    // Only a link in a folder on the proc filesystem counts here; any other link gets nullopt and
    // is followed as usual.
    if (::statfs(ordner.c_str(), &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC) return std::nullopt;
    char echt[PATH_MAX];
    const std::string blatt = blattVon(link);
    // At most nine digits, so atoi cannot overflow an int.
    const bool zahl =
        !blatt.empty() && blatt.size() < 10 &&
        std::all_of(blatt.begin(), blatt.end(), [](char c) { return c >= '0' && c <= '9'; });
    // realpath turns /proc/self/fd into /proc/<pid>/fd, so this process's descriptors match under
    // either name. Any other link under /proc, including a non-numeric one, gives -2.
    if (zahl && ::realpath(ordner.c_str(), echt) != nullptr &&
        echt == "/proc/" + std::to_string(::getpid()) + "/fd")
        return std::atoi(blatt.c_str());
    return -2;
#else
    (void)link;
    return std::nullopt;
#endif
}

} // namespace

std::variant<Ziel, Fehler> Ziel::von(const std::string& pfad) {
    Ziel z;
    z.name = pfad;
    // "-" keeps the default kind, StandardAus.
    if (pfad == "-") return z;
    std::string p = pfad;
    // After 40 links without reaching an end, the path fails with ELOOP.
    for (int schritte = 0; schritte < 40; ++schritte) {
        struct stat info {};
        if (::lstat(p.c_str(), &info) != 0) {
            // Only a missing path is accepted, as a file to create at the end of the chain; any
            // other failure ends the search.
            if (errno != ENOENT) return fehlerText(pfad, errno);
            // A file still to be made, perhaps the target of a dangling link.
            z.art = Art::Datei;
            z.pfad = p;
            struct stat ordner {};
            z.blatt = blattVon(p);
            // A new file's identity is its folder's device and node plus its name. If the folder
            // cannot be examined, knoten stays 0 and blatt holds the whole path, so gleich
            // compares names instead.
            if (::stat(ordnerVon(p).c_str(), &ordner) == 0) {
                z.geraet = ordner.st_dev;
                z.knoten = ordner.st_ino;
            } else {
                z.blatt = p;
            }
            return z;
        }
        if (S_ISLNK(info.st_mode)) {
            if (const auto fd = deskriptorLink(p)) {
                // This process's own standard output, named through /proc, is treated like "-".
                if (*fd == STDOUT_FILENO) return z;
                // Another descriptor of this process is duplicated later; one of another process
                // (-2) is opened by path.
                z.art = *fd >= 0 ? Art::Deskriptor : Art::Direkt;
                z.fd = *fd;
                z.pfad = p;
                struct stat ziel {};
                // stat follows the link to the open object; if that fails, the identity stays 0.
                if (::stat(p.c_str(), &ziel) == 0) {
                    z.geraet = ziel.st_dev;
                    z.knoten = ziel.st_ino;
                }
                return z;
            }
            // The buffer is one byte larger than the reported size, and n trims it. A relative
            // target is resolved against the link's folder.
            std::string weiter(static_cast<std::size_t>(info.st_size) + 1, '\0');
            const ssize_t n = ::readlink(p.c_str(), weiter.data(), weiter.size());
            if (n < 0) return fehlerText(pfad, errno);
            weiter.resize(static_cast<std::size_t>(n));
            if (weiter.empty() || weiter[0] != '/') weiter.insert(0, ordnerVon(p) + "/");
            p = std::move(weiter);
            continue;
        }
        z.geraet = info.st_dev;
        z.knoten = info.st_ino;
        if (S_ISDIR(info.st_mode)) {
            Fehler f{FALSCH, "cannot write " + pfad + ": it is a directory"};
            f.grund = Fehler::Grund::SchreibVerzeichnis;
            f.pfad = pfad;
            return f;
        }
        if (S_ISREG(info.st_mode)) {
            z.art = Art::Datei;
            z.gibtEs = true;
            // The permission bits, including set-id and sticky, and the owner are kept for the
            // replacement.
            z.modus = info.st_mode & 07777;
            z.besitzer = info.st_uid;
            z.gruppe = info.st_gid;
        } else {
            z.art = Art::Direkt;
            z.zeichengeraet = S_ISCHR(info.st_mode);
            // Character devices are flagged because gleich never treats them as colliding;
            // verschluckt is set for one device, chosen by its major and minor numbers.
            z.verschluckt = z.zeichengeraet && major(info.st_rdev) == 1 && minor(info.st_rdev) == 3;
        }
        z.pfad = p;
        return z;
    }
    return fehlerText(pfad, ELOOP);
}

bool Ziel::gleich(const Ziel& b) const {
    // Standard output matches only standard output.
    if (art == Art::StandardAus || b.art == Art::StandardAus) return art == b.art;
    if (art == Art::Deskriptor && b.art == Art::Deskriptor && fd == b.fd) return true;
    if (zeichengeraet || b.zeichengeraet) return false;
    // Without identities, both the name and the path must match.
    if (knoten == 0 && b.knoten == 0) return blatt == b.blatt && pfad == b.pfad;
    // For an existing file, blatt is empty, so the node decides; for files still to be made, the
    // folder and name decide. "out.csv" and "./out.csv" match.
    return geraet == b.geraet && knoten == b.knoten && blatt == b.blatt;
}

std::variant<std::unique_ptr<Ausgabe>, Fehler>
Ausgabe::oeffnen(const Ziel& ziel, std::FILE* standardAus, std::string was, Inhalt inhalt) {
    using Art = Ziel::Art;
    const auto neu = [&](std::FILE* datei, std::string name, std::string nach, std::string temp,
                         bool eigen) {
        return std::unique_ptr<Ausgabe>(new Ausgabe(datei, std::move(name), std::move(nach),
                                                    std::move(temp), eigen, std::move(was), inhalt,
                                                    ziel.verschluckt));
    };
    if (ziel.art == Art::StandardAus) return neu(standardAus, "standard output", {}, {}, false);
    if (ziel.art != Art::Datei) {
        // The duplicate is at 3 or above and closes on exec, so closing the FILE leaves the
        // original descriptor open. A direct target is appended to, and never becomes the
        // controlling terminal.
        const int fd = ziel.art == Art::Deskriptor
                           ? ::fcntl(ziel.fd, F_DUPFD_CLOEXEC, 3)
                           : ::open(ziel.pfad.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
        std::FILE* datei = fd < 0 ? nullptr : ::fdopen(fd, "wb");
        if (datei == nullptr) {
            // errno is saved before close can change it.
            const int grund = errno;
            if (fd >= 0) ::close(fd);
            return fehlerText(ziel.name, grund);
        }
        return neu(datei, ziel.name, {}, {}, true);
    }
    // The temporary is ".<name>.XXXXXX" in the target's own folder, so the final rename stays on
    // one filesystem.
    std::string temp = ordnerVon(ziel.pfad) + "/." + blattVon(ziel.pfad) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fehlerText(ziel.name, errno);
    // mkstemp makes the file private: a replaced file keeps its mode and, as
    // far as we may, its owner; a new one gets the usual mode.
    if (ziel.gibtEs) {
        // Only root may give a file away; anyone else keeps what is theirs.
        if ((ziel.besitzer != ::geteuid() || ziel.gruppe != ::getegid()) &&
            ::fchown(fd, ziel.besitzer, ziel.gruppe) != 0) {
        }
        ::fchmod(fd, ziel.modus);
    } else {
        // umask can only be read by setting it, so it is set and then restored; a new file gets
        // 0666 less the mask, as a plain create would give.
        const mode_t maske = ::umask(0);
        ::umask(maske);
        ::fchmod(fd, 0666 & ~maske);
    }
    std::FILE* datei = ::fdopen(fd, "wb");
    if (datei == nullptr) {
        const int grund = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fehlerText(ziel.name, grund);
    }
    // Full buffering in 1 MiB blocks.
    std::setvbuf(datei, nullptr, _IOFBF, 1 << 20);
    return neu(datei, ziel.name, ziel.pfad, std::move(temp), true);
}

Ausgabe::~Ausgabe() {
    // Closes only a stream it opened and has not closed yet.
    if (!zu_ && eigen_) std::fclose(datei_);
    // A temporary that umbenennen never handled is removed.
    if (!fertig_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void Ausgabe::zaehlen(std::string_view text) {
    bytes_ += text.size();
    zeilen_ += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
}

std::optional<Fehler> Ausgabe::schliessen() {
    // errno is cleared so that a failure reporting no errno becomes EIO. Each check keeps the
    // first error, so an earlier failed write is the one reported.
    errno = 0;
    if (std::fflush(datei_) != 0 && fehler_ == 0) fehler_ = errno != 0 ? errno : EIO;
    if (std::ferror(datei_) && fehler_ == 0) fehler_ = EIO;
    if (eigen_) {
        // zu_ is set before fclose because the stream is gone afterwards, even when fclose fails.
        zu_ = true;
        if (std::fclose(datei_) != 0 && fehler_ == 0) fehler_ = errno != 0 ? errno : EIO;
    }
    if (fehler_ == 0) return std::nullopt;
    return fehlerText(name_, fehler_);
}

std::optional<Fehler> Ausgabe::umbenennen() {
    // fertig_ is set first, so the destructor never removes anything afterwards; a failed rename
    // removes the temporary here instead.
    fertig_ = true;
    if (temp_.empty()) return std::nullopt;
    if (std::rename(temp_.c_str(), ziel_.c_str()) == 0) return std::nullopt;
    const int grund = errno;
    ::unlink(temp_.c_str());
    return fehlerText(name_, grund);
}

std::optional<std::string> Ausgabe::unvollstaendig() {
    // Only for a target written in place that has received bytes and is still open. The null
    // device's writes are never counted, so it never reports.
    if (!temp_.empty() || bytes_ == 0 || zu_) return std::nullopt;
    // Flushed first, so the counts stated are really on the target.
    std::fflush(datei_);
    const auto anzahl = [](std::uint64_t n, const char* eines, const char* mehrere) {
        return std::to_string(n) + " " + (n == 1 ? eines : mehrere) + " of ";
    };
    std::string menge;
    switch (inhalt_) {
    case Inhalt::Bytes:
        menge = anzahl(bytes_, "byte", "bytes");
        break;
    case Inhalt::Zeilen:
        menge = anzahl(zeilen_, "line", "lines");
        break;
    case Inhalt::ZeilenMitKopf:
        // The header line is not counted: 13 lines give "12 rows of"; 1 line, or 0, gives "only
        // the header of".
        menge = zeilen_ <= 1 ? "only the header of " : anzahl(zeilen_ - 1, "row", "rows");
        break;
    }
    // For one byte of a chart: "<name> holds 1 byte of the chart and is incomplete".
    return name_ + " holds " + menge + was_ + " and is incomplete";
}

} // namespace sim
