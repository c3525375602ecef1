#include "db/password.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <cstring>
#include <system_error>

namespace ambrix::db {

namespace {

// The value taken from the environment by TakePasswordVariable.
std::string& TakenPassword() {
    static std::string value;
    return value;
}

// The variable when it is set and not empty, else the value taken from it.
std::string FromVariable() {
    if (const char* env = std::getenv(kPasswordVariable); env && *env) return env;
    return TakenPassword();
}

std::string ReadKeyFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("Impossibile leggere il file della chiave " + file.string() +
                                 ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error("Il file della chiave " + file.string() +
                                 " non è un file regolare.");
    }
    // As ssh does with a private key: a key that others could read is no longer a secret.
    if ((st.st_mode & 077) != 0) {
        ::close(fd);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        throw std::runtime_error(
            "Il file della chiave " + file.string() + " è accessibile ad altri utenti (permessi " +
            mode + "): non lo uso. Deve essere leggibile solo dal proprietario: chmod 600 " +
            file.string());
    }
    std::string key;
    char buf[256];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        key.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' '))
        key.pop_back();
    if (key.empty())
        throw std::runtime_error("Il file della chiave " + file.string() +
                                 " è vuoto: la chiave dell'archivio è andata persa. Rimetterlo "
                                 "dalla copia di sicurezza.");
    return key;
}

bool IsHexKey(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The key of a key file's content: the raw form for 64 hexadecimal digits.
std::string FromKeyFile(const std::string& content) {
    return IsHexKey(content) ? "x'" + content + "'" : content;
}

std::string RandomKey() {
    // 32 bytes from the kernel's generator, written as hexadecimal.
    std::random_device rd("/dev/urandom");
    static const char* hex = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 8; ++i) {
        unsigned v = rd();
        for (int j = 0; j < 8; ++j) key.push_back(hex[(v >> (j * 4)) & 0xF]);
    }
    return key;
}

}  // namespace

bool IsRawKeyLiteral(const std::string& key) {
    return key.size() == 67 && key.compare(0, 2, "x'") == 0 && key.back() == '\'' &&
           IsHexKey(key.substr(2, 64));
}

std::string LegacyPassphrase(const std::string& rawKey) {
    return IsRawKeyLiteral(rawKey) ? rawKey.substr(2, 64) : rawKey;
}

void TakePasswordVariable() {
    if (const char* env = std::getenv(kPasswordVariable)) {
        TakenPassword() = env;
        ::unsetenv(kPasswordVariable);
    }
}

bool HasPasswordSetting(const std::filesystem::path& folder) {
    std::error_code ec;
    return !FromVariable().empty() || std::filesystem::exists(folder / kKeyFileName, ec);
}

std::string DatabasePassword(const std::filesystem::path& folder) {
    if (std::string v = FromVariable(); !v.empty()) return v;
    std::filesystem::path file = folder / kKeyFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    return FromKeyFile(ReadKeyFile(file));
}

std::string EnsureDatabasePassword(const std::filesystem::path& folder) {
    if (std::string v = FromVariable(); !v.empty()) return v;
    std::filesystem::path file = folder / kKeyFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return FromKeyFile(ReadKeyFile(file));
    std::string key = RandomKey();
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(),
                                "Impossibile creare il file della chiave " + file.string());
    std::string line = key + "\n";
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ok = (::fsync(fd) == 0) && ok;
    ::close(fd);
    if (!ok) {
        std::filesystem::remove(file, ec);
        throw std::runtime_error("Impossibile scrivere il file della chiave " + file.string());
    }
    return FromKeyFile(key);
}

}  // namespace ambrix::db
