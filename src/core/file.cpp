#include "core/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/recordset.h"

namespace ambrix {

namespace fs = std::filesystem;

void PausaReale(std::chrono::milliseconds durata) {
    std::this_thread::sleep_for(durata);
}

bool xFileExists(const fs::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::exists(path, ec) && !ec;
}

namespace {

// Asks the kernel about the file itself: a write lease is granted only while no other
// descriptor has the file open, anywhere. True when it was granted (the file is free);
// false when it was refused, or cannot be asked (another owner's file, a file system
// without leases, a descriptor of our own), which leaves the answer to the walk below.
// Opened without blocking, so that a lease someone else holds is not broken by waiting.
bool FreeByLease(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    bool free = ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    if (free) ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return free;
}

}  // namespace

bool IsFileLocked(const fs::path& path) {
    struct stat target {};
    if (path.empty() || ::stat(path.c_str(), &target) != 0) return false;
    // The usual case, a file nobody holds, is answered without looking at every process.
    if (S_ISREG(target.st_mode) && FreeByLease(path)) return false;
    const std::string self = std::to_string(::getpid());
    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    bool locked = false;
    while (!locked) {
        dirent* p = ::readdir(proc);
        if (!p) break;
        if (p->d_name[0] < '0' || p->d_name[0] > '9' || self == p->d_name) continue;
        std::string fdDir = std::string("/proc/") + p->d_name + "/fd";
        DIR* fds = ::opendir(fdDir.c_str());
        if (!fds) continue;  // gone, or another user's process
        while (dirent* f = ::readdir(fds)) {
            if (f->d_name[0] == '.') continue;
            struct stat st {};
            std::string link = fdDir + "/" + f->d_name;
            if (::stat(link.c_str(), &st) == 0 && st.st_dev == target.st_dev &&
                st.st_ino == target.st_ino) {
                locked = true;
                break;
            }
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return locked;
}

bool xDeleteFile(const fs::path& path, const Pausa& pausa) {
    using namespace std::chrono_literals;
    if (path.empty()) return false;
    std::error_code ec;
    // A file without write permission for its owner counts as read-only: allow it again.
    auto st = fs::symlink_status(path, ec);
    bool cartella = !ec && fs::is_directory(st);
    if (!ec && !cartella && fs::exists(st) &&
        (st.permissions() & fs::perms::owner_write) == fs::perms::none)
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    pausa(100ms);
    if (cartella) return false;
    // Done only when an attempt finds the file gone.
    for (int tentativo = 0; tentativo < 21; ++tentativo) {
        pausa(100ms);
        if (!fs::exists(fs::symlink_status(path, ec))) return true;
        if (IsFileLocked(path)) continue;
        fs::remove(path, ec);
    }
    return false;
}

bool xMoveFile(const fs::path& source, const fs::path& destination) {
    if (source.empty() || destination.empty()) return false;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace rename: a hard link fails on an existing name.
        if (::link(source.c_str(), destination.c_str()) != 0) return false;
        ::unlink(source.c_str());
        return true;
    }
    if (errno == EXDEV) {
        std::error_code ec;
        if (!fs::copy_file(source, destination, fs::copy_options::none, ec) || ec) return false;
        fs::remove(source, ec);
        return true;
    }
    return false;
}

std::string BytesToStringUTF8(std::string_view b) {
    if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xEF &&
        static_cast<unsigned char>(b[1]) == 0xBB && static_cast<unsigned char>(b[2]) == 0xBF)
        b.remove_prefix(3);
    std::string out;
    out.reserve(b.size());
    size_t i = 0;
    while (i < b.size()) {
        unsigned char c = static_cast<unsigned char>(b[i]);
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        bool ok = len > 0 && i + len <= b.size();
        unsigned cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(b[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuse overlong forms, surrogates and values beyond Unicode.
        if (ok)
            ok = !((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
                   (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF));
        if (ok) {
            out.append(b.substr(i, len));
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

std::string BytesToStringUTF8(const db::Blob& bytes) {
    return BytesToStringUTF8(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

std::optional<size_t> Cerca(const db::Blob& dati, std::string_view firma, size_t ultima) {
    for (size_t i = 0; i <= ultima && i + firma.size() <= dati.size(); ++i)
        if (std::memcmp(dati.data() + i, firma.data(), firma.size()) == 0) return i;
    return std::nullopt;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// The field of the one record whose key column equals the key; the recordset is left
// closed and unfiltered.
std::optional<db::Blob> LeggiDocumento(db::Recordset& rs, const std::string& colonnaChiave,
                                       const std::string& colonnaDati, const std::string& chiave) {
    std::optional<db::Blob> dati;
    try {
        rs.Open(DataBase().Connessione);
        rs.Filter(colonnaChiave + " = '" + RaddoppiaApici(chiave) + "'");
        if (rs.RecordCount() == 1) dati = rs.Field(colonnaDati).ToBlob();
    } catch (...) {
        dati.reset();
    }
    try {
        rs.Filter("");
    } catch (...) {
    }
    rs.Close();
    return dati;
}

// Readable by its owner only, as every file the program writes into its folder: also over
// an older file of the same name, whatever the umask.
bool Scrivi(const fs::path& target, const db::Blob& dati, Estensione parte) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A file system without modes (a FAT stick) refuses the change; the file is still written.
    (void)::fchmod(fd, 0600);
    bool ok = true;
    const unsigned char* p = dati.data() + parte.first;
    std::size_t resto = parte.second - parte.first + 1;
    while (ok && resto > 0) {
        const ssize_t n = ::write(fd, p, resto);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        resto -= static_cast<std::size_t>(n);
    }
    return (::close(fd) == 0) && ok;
}

bool Estrai(db::Recordset& rs, const std::string& colonnaChiave, const std::string& colonnaDati,
            const std::string& chiave, const fs::path& target,
            std::optional<Estensione> (*trova)(const db::Blob&)) {
    auto dati = LeggiDocumento(rs, colonnaChiave, colonnaDati, chiave);
    if (!dati) return false;
    auto parte = trova(*dati);
    return parte && Scrivi(target, *dati, *parte);
}

}  // namespace

std::optional<Estensione> TrovaBMP(const db::Blob& dati) {
    auto i = Cerca(dati, "BM", 511);
    if (!i) return std::nullopt;
    return Estensione{*i, dati.size() - 1};
}

std::optional<Estensione> TrovaPDF(const db::Blob& dati) {
    auto i = Cerca(dati, "%PDF", 6300);
    if (!i) return std::nullopt;
    return Estensione{*i, dati.size() - 1};
}

std::optional<Estensione> TrovaXLS(const db::Blob& dati) {
    auto i = Cerca(dati, "\xD0\xCF\x11\xE0", 6300);
    // The trailing presentation block is looked for in a fixed window before the end, so
    // that a stored spreadsheet shorter than that window is not taken.
    if (!i || dati.size() < 5122) return std::nullopt;
    const size_t n = dati.size();
    const size_t inizio = n - 5122, lunghezza = 3073;
    std::string_view finestra(reinterpret_cast<const char*>(dati.data()) + inizio, lunghezza);
    size_t fine = n - 1;
    if (size_t m = finestra.find("METAFILEPICT"); m != std::string_view::npos) {
        if (inizio + m < 15) return std::nullopt;
        fine = inizio + m - 15;
    }
    if (fine < *i) return std::nullopt;
    return Estensione{*i, fine};
}

bool LoadFileBMPFromDB(const std::string& chiave) {
    std::string k = Trim(chiave);
    return Estrai(DataBase().rsT_IMMAGINI, "FileName", "ImgData", k,
                  CartellaProgramma() / (k + ".bmp"), TrovaBMP);
}

bool LoadFilePDFFromDB(const std::string& chiave, const fs::path& path) {
    std::string k = path.empty() ? Trim(chiave) : chiave;
    fs::path target = path.empty() ? CartellaProgramma() / (k + ".pdf") : path;
    return Estrai(DataBase().rsT_MODELLI, "Modello", "Testo", k, target, TrovaPDF);
}

bool LoadFileXLSFromDB(const std::string& chiave, const fs::path& path) {
    std::string k = path.empty() ? Trim(chiave) : chiave;
    fs::path target = path.empty() ? CartellaProgramma() / (k + ".xls") : path;
    return Estrai(DataBase().rsT_MODELLI, "Modello", "Testo", k, target, TrovaXLS);
}

bool ApriFileScritto(const fs::path& file) {
    const std::string dove = file.string();
    auto avvisa = [dove] {
        Interaction().Message(TestoInLingua(121, {dove}), kIconaAttenzione, "Ambrix");
    };
    if (Opener().Open(file, avvisa)) return true;
    avvisa();
    return false;
}

namespace {

constexpr int kFileNumeratiMassimi = 9;

fs::path FileNumeratoN(std::string_view prefisso, int n, std::string_view estensione) {
    return CartellaProgramma() /
           (std::string(prefisso) + "0" + std::to_string(n) + std::string(estensione));
}

// Nothing at all stands at the path: no file, no folder, not even a link that leads nowhere.
// A path whose state cannot be read counts as taken.
bool NessunFile(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

}  // namespace

std::optional<fs::path> FileNumerato(std::string_view prefisso, std::string_view estensione) {
    // An existing file is an earlier print or document, whether or not a viewer has it open
    // (on Linux most do not): it is never written over.
    for (int n = 1; n <= kFileNumeratiMassimi; ++n) {
        fs::path p = FileNumeratoN(prefisso, n, estensione);
        if (NessunFile(p)) return p;
    }
    return std::nullopt;
}

std::string MessaggioFileNumeratiEsauriti(std::string_view prefisso, std::string_view estensione) {
    std::string tipo(estensione.substr(estensione.empty() || estensione[0] != '.' ? 0 : 1));
    for (char& c : tipo)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return TestoInLingua(
        133, {tipo, FileNumeratoN(prefisso, 1, estensione).filename().string(),
              FileNumeratoN(prefisso, kFileNumeratiMassimi, estensione).filename().string(),
              CartellaProgramma().string()});
}

}  // namespace ambrix
